// Registration of the level folder: the names scene files and bindings use, a level scene read
// from a scene file, and the class-wide values put back at an application start.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "level/LevelScene.h"
#include "level/Timer.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "state/RunValues.h"

namespace rb::test {
namespace {

// Each operation name is looked up as a string in the registry, for both controller classes. Only
// presence is checked; no operation is run.
TEST(LevelTypesTest, EveryOperationOfBothTwinsIsFoundByName) {
    World w; // registers every type
    const char* ops[] = {
        "OpenLevel",           "EndAnim",         "GameCompleat",     "Gamefail",         "ClickPause",
        "clickResume",         "clickRestare",    "clickReset",       "clickHome",        "clickNext",
        "gareChange",          "ShowFire",        "CrossPromoAD1",    "CrossPromoAD2",    "CrossPromoAD3",
        "ReviveButton",        "Revive",          "GiveReviveReward", "chechpoints",      "skipLevel",
        "GiveskipLevelReward", "doubleTheReward", "GivedoubleReward", "OK_noadsavailable"};
    for (const char* type : {"Gamemanager", "Gamemanager1"}) {
        const TypeInfo* t = TypeRegistry::Get().Find(type);
        ASSERT_NE(t, nullptr) << type;
        EXPECT_TRUE(t->create) << type << " can be made by scene files";
        for (const char* op : ops)
            EXPECT_NE(t->FindOp(op), nullptr) << type << "." << op;
    }
    const struct {
        const char* type;
        std::vector<const char*> ops;
    } others[] = {
        {"CarManager", {"playerset", "playerset1", "StartGame"}},
        {"Timer1", {"Reset_Timer"}},
        {"Timer", {"Reset_Timer"}},
    };
    for (const auto& o : others)
        for (const char* op : o.ops)
            EXPECT_NE(TypeRegistry::Get().Find(o.type)->FindOp(op), nullptr) << o.type << "." << op;
    // The shared base is registered without a create function, so a scene file can set its fields
    // through a twin but cannot make one by itself.
    EXPECT_FALSE(TypeRegistry::Get().Find("LevelController")->create) << "only the twins are made";
}

// Scene files name fields by string, so a member may be renamed in code only if its registered
// name stays, odd spellings such as "loadongPanel" included. The test proves that a field is
// registered, not that its value reads correctly.
TEST(LevelTypesTest, EveryFieldIsFoundByItsSceneName) {
    World w;
    // The names scene files and the runner use, spelling included.
    const struct {
        const char* type;
        std::vector<const char*> fields;
    } types[] = {
        {"Gamemanager",
         {"panelGamePlay", "panelGamePaus",  "panelGameCompleat", "panelGamefail",   "loadongPanel",
          "WaitForAd",     "NoadsAvailable", "singleRewardObj",   "doubleRewardObj", "lvlCoin",
          "totalCoin",     "leverNum",       "levelGameobj",      "checkpointsObj",  "RACam",
          "mancamera",     "NewTarget",      "checkpointPos",     "level",           "Gear",
          "gare1",         "gare2",          "ReversLght",        "fireSystem",      "once",
          "gameOver",      "Ended",          "morePanel",         "RateUsPanel",     "RCCCam",
          "height",        "waterpartcles",  "playerPos",         "secondaryCam",    "anim",
          "carsparent"}},
        {"Gamemanager1", {"startposition", "levelGameobj", "Ended"}},
        {"CarManager", {"Players", "parent", "cam", "startPosition", "gm", "gm1", "waterlevel", "player"}},
        {"LevelComplete", {"gm", "gm1", "iswaterlevel"}},
        {"checkpointEnter", {"gm", "gm1", "waterMode"}},
        {"Timer1", {"levelsTime", "gameTimerText", "manager", "explosion", "input", "once", "over"}},
        {"Timer", {"levelsTime", "gameTimerText", "manager", "gameTimer", "once", "over"}},
        {"TimerSet", {"text", "gm"}},
    };
    // levelGameobj is reached through LevelController in LevelScene, so finding it under
    // Gamemanager1 too shows that shared fields are visible through each twin.
    for (const auto& t : types) {
        const TypeInfo* info = TypeRegistry::Get().Find(t.type);
        ASSERT_NE(info, nullptr) << t.type;
        for (const char* field : t.fields)
            EXPECT_NE(info->FindField(field), nullptr) << t.type << "." << field;
    }
    // The opposite check: a field of one twin must not turn up on the other through the shared
    // base.
    EXPECT_EQ(TypeRegistry::Get().Find("Gamemanager1")->FindField("carsparent"), nullptr)
        << "Sky's own field";
}

// Follows a scene from JSON to running objects without LevelScene, so the controller has to start
// with just the few objects listed here and most of its panels unset.
TEST(LevelTypesTest, ALevelSceneReadsFromAFile) {
    World w;
    // A path resolves by the type of the field: "/Courses/C0" yields the object itself, "/Caption"
    // its Text and "/Controller" its Gamemanager1.
    const Json doc = {
        {"objects",
         Json::array({
             {{"name", "Courses"},
              {"children",
               Json::array({{{"name", "C0"}, {"active", false}}, {{"name", "C1"}, {"active", false}}})}},
             {{"name", "Caption"}, {"components", Json::array({{{"type", "Text"}}})}},
             {{"name", "startPos"}, {"position", {4, 0, 1}}},
             {{"name", "Controller"},
              {"components", Json::array({{{"type", "Gamemanager1"},
                                           {"fields",
                                            {{"levelGameobj", {"/Courses/C0", "/Courses/C1"}},
                                             {"leverNum", "/Caption"},
                                             {"gameOver", true},
                                             {"crossPromoUrl2", "https://example.org/promo"}}}}})}},
             {{"name", "Finish"},
              {"components", Json::array({{{"type", "LevelComplete"},
                                           {"fields", {{"gm1", "/Controller"}, {"iswaterlevel", true}}}}})}},
             {{"name", "Clock"},
              {"components",
               Json::array({{{"type", "Timer1"},
                             {"enabled", false},
                             {"fields", {{"levelsTime", {12, 24}}, {"manager", "/Controller"}}}}})}},
         })}};
    // The builder captures doc by reference, so doc has to live until LoadNow has run.
    const int index = w.runtime().buildList().Add(
        {"FromFile", "", [&](Scene& s) { return SceneLoader::LoadJson(doc, "level.json", s).message(); }});
    // Stored levels count from 0: the value 1 selects the second course, C1, and the label adds
    // one to show "Level : 2".
    PrefStore::SetInt("clevel", 1);
    ASSERT_EQ(w.runtime().LoadNow(index), "");
    // Start steps wait for this frame, so the checks come after it and not straight after the
    // load.
    w.Frame();
    auto* gm = w.runtime().FindPath("/Controller")->GetComponent<Gamemanager1>();
    ASSERT_NE(gm, nullptr);
    EXPECT_EQ(Gamemanager1::instance.get(), gm);
    EXPECT_TRUE(w.runtime().FindPath("/Courses/C1")->activeSelf());
    EXPECT_FALSE(w.runtime().FindPath("/Courses/C0")->activeSelf());
    EXPECT_EQ(w.runtime().FindPath("/Caption")->GetComponent<Text>()->text, "Level : 2");
    // This value and gameOver come from the file and must still stand after the first frame, so
    // the start steps may not overwrite them.
    EXPECT_EQ(gm->crossPromoUrl2, "https://example.org/promo");
    EXPECT_TRUE(gm->gameOver);
    EXPECT_EQ(w.runtime().FindPath("/Finish")->GetComponent<LevelComplete>()->gm1.get(), gm);
    // The component is loaded disabled, so its countdown does not run in the frame above. The
    // file's two times replace the default table as a whole and are not appended to it.
    auto* clock = w.runtime().FindPath("/Clock")->GetComponent<Timer1>();
    EXPECT_EQ(clock->manager.get(), gm);
    EXPECT_EQ(clock->levelsTime, (std::vector<float>{12, 24}));
}

// LevelScene's constructor calls the same reset, which keeps values left by one test from reaching
// the next.
TEST(LevelTypesTest, ApplicationStartEmptiesTheClassWideValues) {
    World w;
    auto* sky = w.Create("Sky")->AddComponent<Gamemanager>();
    auto* water = w.Create("Water")->AddComponent<Gamemanager1>();
    auto* clock = w.Create("Clock")->AddComponent<Timer1>();
    // The three objects stay alive until the test ends, so an empty instance below is the work of
    // ResetRunValues and not of a destroyed object.
    Gamemanager::instance = sky;
    Gamemanager1::instance = water;
    Timer1::instance = clock;
    // Every flag is set first, since one that was already false would pass without being reset.
    // Each twin has flags of its own, so both sets are listed.
    for (bool* flag :
         {&Gamemanager::isBackHome, &Gamemanager::isRevive, &Gamemanager::isdoublereward,
          &Gamemanager::isSkip, &Gamemanager1::isBackHome, &Gamemanager1::isRevive,
          &Gamemanager1::isdoublereward, &Gamemanager1::isSkip, &checkpointEnter::checkpointTriger})
        *flag = true;
    // Timer and Timer1 keep separate clocks, so each gets its own non-zero value and its own
    // check.
    Timer1::levelTimer = 12.0f;
    Timer::levelTimer = 7.0f;

    ResetRunValues();
    EXPECT_FALSE(Gamemanager::instance);
    EXPECT_FALSE(Gamemanager1::instance);
    EXPECT_FALSE(Timer1::instance);
    EXPECT_FALSE(Gamemanager::isBackHome || Gamemanager::isRevive || Gamemanager::isdoublereward ||
                 Gamemanager::isSkip);
    EXPECT_FALSE(Gamemanager1::isBackHome || Gamemanager1::isRevive || Gamemanager1::isdoublereward ||
                 Gamemanager1::isSkip);
    EXPECT_FALSE(checkpointEnter::checkpointTriger);
    EXPECT_EQ(Timer1::levelTimer, 0.0f);
    EXPECT_EQ(Timer::levelTimer, 0.0f);
}

} // namespace
} // namespace rb::test
