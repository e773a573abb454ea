// The splash family and the stage menu's screens on small scenes built in code: the splash with
// its notice and bar, the timed loading bars, the first-run overlays, the stage level select and
// the stage menu's controller. The scenes stand in the build order of the stage build (0 the
// splash, 1 "MainMenu", 2 "Stage_1", 3 "SimpleTown"), so that loads by index and name land.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "menus/AvatarSelection.h"
#include "menus/LevelSelect.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/NextLoadingBar.h"
#include "menus/PlayLoadingBar.h"
#include "menus/RestartLoadingBar.h"
#include "menus/Splash.h"
#include "menus/SplashLoadingBar.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/Reflection.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"
#include "state/Keys.h"
#include "state/RunValues.h"
#include "support/World.h"

namespace rb::test {
namespace {

using Build = std::function<void(Scene&)>;

// With no parent the object goes in at the scene's root. Active state is set on the object itself,
// so a child made under a hidden panel keeps its own flag on and needs just the panel to be shown.
GameObject* Make(Scene& s, const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = s.CreateObject(name, parent ? &parent->transform() : nullptr);
    o->SetActive(active);
    return o;
}

// The four scenes of the stage build; `at` fills the one at build index `index`, the others
// stay empty. Nothing is loaded until Open.
class StageBuild {
public:
    // The members are built before this body runs, so the world already stands when the clock and
    // listener are reset. Both are static, so a test that wants other starting values, such as
    // time scale 0 or volume 0.25, must set them after it declares its StageBuild.
    StageBuild() {
        ResetRunValues();
        Time::timeScale = 1.0f;
        AudioListener::Reset();
    }
    // Puts the static clock and listener back, so a test may end with the time scale at 0 without
    // stalling the next one.
    ~StageBuild() {
        Time::timeScale = 1.0f;
        AudioListener::Reset();
    }
    // Keeps the builder until the scene loads and runs it again on each reload, so pointers
    // captured by reference then name the newest objects. `index` must lie in 0..3; it is not
    // checked.
    void At(int index, Build b) { builds_[index] = std::move(b); }
    // Loads `index` and runs its first frame (its start steps).
    void Open(int index) {
        // Adding the scenes in order is what gives scene k build index k, so the empty ones are
        // added as well. The builder is looked up at load time, not here. Call Open once per
        // StageBuild: each call adds four scenes, and a reload goes through LoadNow instead.
        for (int k = 0; k < 4; ++k)
            w.AddScene(kNames[k], [this, k](Scene& s) {
                if (builds_[k]) builds_[k](s);
            });
        // LoadNow hands back an error text, empty on success. A failed ASSERT returns from Open
        // alone, which is why Open is void, and the frame below is then not run.
        ASSERT_EQ(w.runtime().LoadNow(index), "");
        w.Frame();
    }
    int SceneIndex() { return w.runtime().activeScene().buildIndex(); }
    int Lines(const std::string& text) {
        int n = 0;
        // Compares whole lines, case included, so counting "Ad" does not pick up "ADs".
        for (const auto& l : Debug::Lines())
            n += l.text == text;
        return n;
    }
    // Runs frames until `done` holds or `limit` seconds pass; the seconds it took.
    float RunUntil(const std::function<bool()>& done, float limit) {
        // `done` is tested before the first frame, so a condition that already holds gives 0. A
        // timeout gives about `limit` and no failure, so the caller has to check the outcome
        // itself. The count is in frames of kDt and goes on while the time scale is 0.
        float t = 0;
        while (!done() && t < limit) {
            w.Frame();
            t += World::kDt;
        }
        return t;
    }

    World w;

private:
    static constexpr const char* kNames[4] = {"Splash", "MainMenu", "Stage_1", "SimpleTown"};
    Build builds_[4];
};

// ---------------------------------------------------------------------------------------------
// Splash

struct SplashRig {
    // Null until Build runs, which is when Open loads the scene. They point at that scene's
    // objects, so read them before the splash moves on to the menu.
    Splash* splash = nullptr;
    GameObject *loading = nullptr, *privacy = nullptr;
    Slider* bar = nullptr;
    Text* read = nullptr;
    void Build(Scene& s) {
        GameObject* canvas = Make(s, "Canvas");
        // Loading starts hidden and the notice shown, the reverse of what a later run must end up
        // with, so that the test there sees the splash switch both.
        loading = Make(s, "Loading", canvas, false);
        privacy = Make(s, "Privacy", canvas);
        bar = Make(s, "Bar", loading)->AddComponent<Slider>();
        // On a range of 0 to 100 the slider's value is the percentage itself, unlike the bars in
        // BarRig, which run from 0 to 1.
        bar->maxValue = 100;
        read = Make(s, "Percent", loading)->AddComponent<Text>();
        splash = Make(s, "Splash")->AddComponent<Splash>();
        // The references must be in place before the first frame, when the start steps run.
        splash->loading = loading;
        splash->privacy = privacy;
        splash->loadingSlider = bar;
        splash->loadingPersent = read;
    }
};

TEST(SplashTest, FirstRunWaitsForTheNoticeThenFillsAtSixtyOverLoadtimeAndLoadsOnce) {
    StageBuild g;
    SplashRig r;
    g.At(0, [&](Scene& s) { r.Build(s); });
    g.Open(0);
    EXPECT_TRUE(r.privacy->activeSelf());
    EXPECT_FALSE(r.loading->activeSelf());
    // At 12 units per second these two seconds would have brought the bar to 24 had it not waited.
    g.w.RunFor(2.0f);
    EXPECT_EQ(r.bar->value(), 0.0f) << "the bar waits for the notice";

    r.splash->accept();
    EXPECT_EQ(PrefStore::GetInt(keys::accept), 1);
    EXPECT_FALSE(r.privacy->activeSelf());
    g.w.RunFor(1.0f);
    // One frame of 1/60 s adds 0.2 units, so the tolerance allows for a single frame more or less.
    EXPECT_NEAR(r.bar->value(), 12.0f, 0.25f) << "60 / 5 units per second";
    EXPECT_EQ(r.read->text, "12%");
    // 100 units at 12 per second: full after 8.33 s in all, then build index 1.
    const float t = g.RunUntil([&] { return g.SceneIndex() == 1; }, 20);
    // The second already run after accept is added back, since RunUntil counts from its own call.
    EXPECT_NEAR(1.0f + t, 100.0f / 12.0f, 0.1f);
}

TEST(SplashTest, LaterRunsSkipTheNoticeAndStartFillingAtOnce) {
    StageBuild g;
    SplashRig r;
    int menuLoads = 0;
    // Stored before Open, because the splash decides between notice and bar when it starts.
    PrefStore::SetInt(keys::accept, 1);
    g.At(0, [&](Scene& s) {
        r.Build(s);
        r.splash->loadtime = 0.5f; // 120 units per second
    });
    g.At(1, [&](Scene&) { ++menuLoads; });
    g.Open(0);
    EXPECT_FALSE(r.privacy->activeSelf());
    EXPECT_TRUE(r.loading->activeSelf());
    // 120 units per second over one frame of 1/60 s is 2 units, and Open has run exactly that one
    // frame.
    EXPECT_NEAR(r.bar->value(), 2.0f, 1e-3f) << "filling from the first frame";
    const float t = g.RunUntil([&] { return g.SceneIndex() == 1; }, 5);
    // 100 units at 120 per second take 0.833 s, or 50 frames. The kDt added is the frame Open ran
    // before the count began.
    EXPECT_NEAR(World::kDt + t, 100.0f / 120.0f, 0.02f);
    // The builder of scene 1 counts its loads. A further second gives a repeated load request the
    // time to show up as a second build.
    g.w.RunFor(1.0f);
    EXPECT_EQ(menuLoads, 1);
}

TEST(SplashTest, ReadMoreAcceptsToo) {
    StageBuild g;
    SplashRig r;
    g.At(0, [&](Scene& s) { r.Build(s); });
    g.Open(0);
    // accept() is not called first, so the stored key and the visible bar are both the work of
    // readmore.
    r.splash->readmore();
    EXPECT_EQ(PrefStore::GetInt(keys::accept), 1);
    EXPECT_TRUE(r.loading->activeSelf());
}

TEST(SplashTest, ReadOutRoundsHalvesToEven) {
    StageBuild g;
    SplashRig r;
    PrefStore::SetInt(keys::accept, 1);
    g.At(0, [&](Scene& s) {
        r.Build(s);
        // The fill per frame is 60 / 1e9 / 60 = 1e-9 units, far below the spacing of floats near
        // 2.5, so the sum rounds back to the same value. A faster bar would push 2.5 off the exact
        // half and the read-out would become 3%.
        r.splash->loadtime = 1e9f; // practically still
    });
    g.Open(0);
    const struct {
        float value;
        const char* text;
    } rows[] = {{2.5f, "2%"}, {3.5f, "4%"}, {41.4f, "41%"}, {99.6f, "100%"}};
    for (const auto& row : rows) {
        r.bar->SetValue(row.value);
        // The text is rewritten by the splash's own frame step, so a frame has to pass after the
        // slider is set.
        g.w.Frame();
        EXPECT_EQ(r.read->text, row.text) << row.value;
    }
}

// ---------------------------------------------------------------------------------------------
// Loading bars

struct BarRig {
    // Held as the base type so that one rig serves the play, restart, next and splash bars. T must
    // derive from LoadingBar.
    LoadingBar* bar = nullptr;
    Slider* slider = nullptr;
    Text* read = nullptr;
    template <class T>
    void Build(Scene& s, float loadingTime, bool enabled = true) {
        GameObject* o = Make(s, "Bar");
        slider = o->AddComponent<Slider>();
        slider->SetValueWithoutNotify(0.5f); // whatever the scene left: the bar starts at 0
        read = Make(s, "Percent", o)->AddComponent<Text>();
        bar = o->AddComponent<T>();
        bar->loadingTime = loadingTime;
        bar->loadingBar = slider;
        bar->percent = read;
        // Set while the scene is being built, ahead of the first frame, so a bar built disabled
        // takes no start step and its slider keeps the 0.5 set above.
        bar->SetEnabled(enabled);
    }
};

TEST(LoadingBarTest, PercentFormatRoundsToWholePercent) {
    Text t;
    // Values are fractions of 1 here. The 0.005 row fixes the rounding rule: half a percent gives
    // 1%, where the splash's to-even read-out would give 0%.
    const struct {
        float value;
        const char* text;
    } rows[] = {
        {0.0f, "0%"},  {0.004f, "0%"},   {0.005f, "1%"}, // halves away from zero
        {0.5f, "50%"}, {0.996f, "100%"}, {1.0f, "100%"},
    };
    for (const auto& row : rows) {
        // WritePercent is static and needs just a Text, so this test has no world and no scene.
        LoadingBar::WritePercent(t, row.value);
        EXPECT_EQ(t.text, row.text) << row.value;
    }
}

TEST(LoadingBarTest, PlayBarFillsOverItsTimeMarksTwiceAndLoadsTheFirstStage) {
    StageBuild g;
    BarRig r;
    g.At(1, [&](Scene& s) { r.Build<PlayLoadingBar>(s, 2.0f); });
    g.Open(1);
    // Open has already run one frame, so leaving a frame out here makes one second in all, half of
    // the bar's two.
    g.w.RunFor(1.0f - World::kDt);
    EXPECT_NEAR(r.slider->value(), 0.5f, 0.01f);
    EXPECT_EQ(r.read->text, "50%");
    EXPECT_TRUE(r.bar->ads && r.bar->ads_1);
    // Both marks are due by the halfway point, each with its own flag and its own log line.
    EXPECT_EQ(g.Lines("Ad"), 2);
    const float t = g.RunUntil([&] { return g.SceneIndex() == 2; }, 5);
    EXPECT_NEAR(1.0f + t, 2.0f, 0.05f);
}

TEST(LoadingBarTest, StandsStillWhilePausedAndWhileDisabled) {
    StageBuild g;
    BarRig paused, off;
    g.At(1, [&](Scene& s) {
        paused.Build<RestartLoadingBar>(s, 1.0f);
        off.Build<PlayLoadingBar>(s, 1.0f, false);
    });
    g.Open(1);
    // Open ran one frame at normal speed, so the restart bar has started and stands a little above
    // 0. The pause must hold it at that exact value. Three seconds are three times its loading
    // time, so a bar on unscaled time would have loaded its scene by now.
    Time::timeScale = 0.0f;
    const float before = paused.slider->value();
    g.w.RunFor(3.0f);
    EXPECT_EQ(paused.slider->value(), before);
    EXPECT_EQ(off.slider->value(), 0.5f) << "a disabled bar has not even started";
    EXPECT_EQ(g.SceneIndex(), 1);
}

TEST(LoadingBarTest, NextBarStoresTheSceneItLeavesAndOpensTheMenu) {
    StageBuild g;
    BarRig r;
    g.At(2, [&](Scene& s) { r.Build<NextLoadingBar>(s, 0.5f); });
    g.Open(2);
    // Waits for any change of scene rather than for scene 1, so a bar that loads the wrong one
    // fails on the index below and not on a timeout.
    g.RunUntil([&] { return g.SceneIndex() != 2; }, 2);
    EXPECT_EQ(g.SceneIndex(), 1);
    // The value is the build index of the scene just left, and 2 is what makes LevelSelect open
    // its stage panel. Scene 1 is empty in this test, so no LevelSelect runs to spend the key
    // before it is read.
    EXPECT_EQ(PrefStore::GetInt(keys::levelnext), 2);
}

TEST(LoadingBarTest, RestartBarReloadsItsScene) {
    StageBuild g;
    BarRig r;
    int starts = 0;
    g.At(3, [&](Scene& s) {
        r.Build<RestartLoadingBar>(s, 0.5f);
        // A reload ends at the same build index, so the index cannot show it. Counting builds can:
        // one from Open, one from the bar.
        ++starts;
    });
    g.Open(3);
    // Long enough for the first reload at 0.5 s and too short for the rebuilt bar to fill again,
    // which would make a third build.
    g.w.RunFor(0.6f);
    EXPECT_EQ(g.SceneIndex(), 3);
    EXPECT_EQ(starts, 2);
}

TEST(LoadingBarTest, SplashBarMarksOnceAtSevenTenthsAndLoadsTheMenuWhenFull) {
    StageBuild g;
    BarRig r;
    g.At(0, [&](Scene& s) { r.Build<SplashLoadingBar>(s, 3.0f); });
    g.Open(0);
    const float marked = g.RunUntil([&] { return g.Lines("ADs") > 0; }, 5);
    // Seven tenths of the three seconds is 2.1 s.
    EXPECT_NEAR(marked, 2.1f, 0.05f);
    const float full = marked + g.RunUntil([&] { return g.SceneIndex() == 1; }, 5);
    EXPECT_NEAR(full, 3.0f, 0.05f);
    // Counted after the bar is full, so a mark repeated on the frames between 2.1 s and 3 s would
    // be caught.
    EXPECT_EQ(g.Lines("ADs"), 1);
    EXPECT_EQ(g.Lines("Ad"), 0);
}

// ---------------------------------------------------------------------------------------------
// First-run overlays

TEST(AvatarSelectionTest, FirstStartShowsBothPanelsOnceAndEveryStartDropsTheLoadingPanel) {
    StageBuild g;
    GameObject *avatar = nullptr, *loading = nullptr, *privacy = nullptr;
    g.At(0, [&](Scene& s) {
        // Built in the opposite state to the one expected: both panels hidden and Loading shown,
        // so each change has to come from the component.
        avatar = Make(s, "Avatar", nullptr, false);
        privacy = Make(s, "Privacy", nullptr, false);
        loading = Make(s, "Loading");
        auto* a = Make(s, "FirstRun")->AddComponent<AvatarSelection>();
        a->Avatar = avatar;
        a->Loading = loading;
        a->PrivacyPolicy = privacy;
    });
    g.Open(0);
    EXPECT_TRUE(avatar->activeSelf());
    EXPECT_TRUE(privacy->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::FFT), 1);
    EXPECT_EQ(PrefStore::GetInt(keys::FT), 1);
    // With the frame Open ran, this stops at about 5.92 s and the next step at about 6.12 s, on
    // either side of the 6 s delay.
    g.w.RunFor(5.9f);
    EXPECT_TRUE(loading->activeSelf());
    EXPECT_FALSE(AvatarSelection::fte);
    g.w.RunFor(0.2f);
    EXPECT_FALSE(loading->activeSelf());
    EXPECT_TRUE(AvatarSelection::fte);

    // The next start of the scene: neither panel, the loading panel again for 6 s.
    ASSERT_EQ(g.w.runtime().LoadNow(0), "");
    // The reload ran the builder again, so the three pointers now name new objects, built with the
    // panels hidden. They stay hidden because the first start stored its keys.
    g.w.Frame();
    EXPECT_FALSE(avatar->activeSelf());
    EXPECT_FALSE(privacy->activeSelf());
    EXPECT_TRUE(loading->activeSelf());
    g.w.RunFor(6.1f);
    EXPECT_FALSE(loading->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Stage level select

struct SelectRig {
    LevelSelect* select = nullptr;
    GameObject *levels = nullptr, *stages = nullptr, *shop = nullptr, *bikeShop = nullptr;
    GameObject *back = nullptr, *backStage = nullptr;
    AudioSource* click = nullptr;
    std::vector<GameObject*> locks; // locks[k - 2]: stage k
    void Build(Scene& s) {
        levels = Make(s, "Levels");
        stages = Make(s, "Stages", nullptr, false);
        shop = Make(s, "Shop", nullptr, false);
        bikeShop = Make(s, "BikeShop", nullptr, false);
        back = Make(s, "Back");
        backStage = Make(s, "BackStage", nullptr, false);
        GameObject* o = Make(s, "LevelSelect");
        click = o->AddComponent<AudioSource>();
        select = o->AddComponent<LevelSelect>();
        // Levels shown and Stages hidden is the state a plain start keeps; a stored levelnext of 2
        // swaps the two.
        select->Levelpanal = levels;
        select->StagePanal = stages;
        select->ShopPanel = shop;
        select->BikeShop = bikeShop;
        select->btn_back = back;
        select->btn_back_stage = backStage;
        // Stage 1 has no lock, so the numbering starts at 2 and stage k sits at index k - 2: 14
        // locks for 15 stages. The vector is appended to and not cleared, so a rig is good for one
        // load of its scene.
        for (int k = 2; k <= LevelSelect::kStages; ++k) {
            locks.push_back(Make(s, "load_" + std::to_string(k), levels));
            select->locks[k - 2] = locks.back();
        }
    }
    // '1' for a lock that shows, from stage 2 on.
    std::string Locks() const {
        std::string out;
        for (GameObject* l : locks)
            out += l->activeSelf() ? '1' : '0';
        return out;
    }
};

TEST(LevelSelectTest, StoredProgressOpensStagesAndWritesDefaults) {
    // Stage k is open when k is at most the stored number. With 5, the locks of stages 2 to 5 are
    // hidden, four zeros, and the ten from 6 to 15 show.
    const struct {
        int unlock; // -1: absent
        const char* locks;
    } rows[] = {
        {-1, "11111111111111"}, // empty store: "un_lock" 1, only stage 1 open
        {5, "00001111111111"},  // stages 2..5 open
        {15, "00000000000000"}, // all
        {99, "00000000000000"}, // past the last stage: all, nothing else
    };
    for (const auto& row : rows) {
        StageBuild g;
        SelectRig r;
        // -1 leaves the key out altogether, which is a different case from a stored 0.
        if (row.unlock >= 0) PrefStore::SetInt(keys::un_lock, row.unlock);
        g.At(1, [&](Scene& s) { r.Build(s); });
        g.Open(1);
        EXPECT_EQ(r.Locks(), row.locks) << row.unlock;
        // A stored value comes back unchanged, 99 included: going past the last stage is tolerated
        // but not clamped in the store. Just the absent key is filled in, with 1.
        EXPECT_EQ(PrefStore::GetInt(keys::un_lock), row.unlock >= 0 ? row.unlock : 1);
        EXPECT_EQ(PrefStore::GetInt(keys::totalScore), 50);
    }
}

TEST(LevelSelectTest, ComingBackFromStageSceneTwoOpensTheStagePanel) {
    const struct {
        int levelnext;
        bool stagePanel;
        int after;
    } rows[] = {
        {2, true, 0},  // back from the stage scene: the stage panel, and the key is spent
        {3, false, 3}, // any other value stays as stored
        {0, false, 0},
    };
    for (const auto& row : rows) {
        StageBuild g;
        SelectRig r;
        // NextLoadingBar stores this key as it leaves a scene. It is read when LevelSelect starts,
        // so it has to be there before Open.
        PrefStore::SetInt(keys::levelnext, row.levelnext);
        g.At(1, [&](Scene& s) { r.Build(s); });
        g.Open(1);
        EXPECT_EQ(r.stages->activeSelf(), row.stagePanel) << row.levelnext;
        EXPECT_EQ(r.levels->activeSelf(), !row.stagePanel) << row.levelnext;
        EXPECT_EQ(PrefStore::GetInt(keys::levelnext), row.after);
    }
}

TEST(LevelSelectTest, EveryLevelHandlerStoresItsNumberAndOpensTheShop) {
    StageBuild g;
    SelectRig r;
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    // The handlers are found by name in the type's reflection data, so one that exists in the
    // class but is not registered fails here too.
    const TypeInfo* type = r.select->type();
    ASSERT_NE(type, nullptr);
    for (int k = 1; k <= LevelSelect::kStages; ++k) {
        const OpInfo* op = type->FindOp("level_" + std::to_string(k));
        ASSERT_NE(op, nullptr) << k;
        // Puts back what the previous handler changed, so the checks on these two panels depend on
        // the present call.
        r.stages->SetActive(true);
        r.shop->SetActive(false);
        // The handler takes no argument: the level number it stores is its own.
        CallOp(*r.select, *op, Arg::None());
        EXPECT_EQ(PrefStore::GetInt(keys::level), k);
        EXPECT_TRUE(r.shop->activeSelf());
        EXPECT_TRUE(r.bikeShop->activeSelf());
        EXPECT_FALSE(r.stages->activeSelf());
    }
    EXPECT_EQ(type->FindOp("level_16"), nullptr);
    EXPECT_EQ(r.Locks(), "11111111111111") << "a pick does not test or change the locks";
}

TEST(LevelSelectTest, BackKeyActsOnlyWhileTheLevelPanelShows) {
    StageBuild g;
    SelectRig r;
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    // Press and release get a frame each, so the key is up again when the helper returns and the
    // next call counts as a new press.
    auto back = [&] {
        Input::QueueKey(KeyCode::Escape, true);
        g.w.Frame();
        Input::QueueKey(KeyCode::Escape, false);
        g.w.Frame();
    };
    // Hiding the level panel by hand is the sole change from a normal start, so it alone accounts
    // for the ignored key.
    r.levels->SetActive(false);
    back();
    EXPECT_EQ(g.Lines("back..."), 0);
    EXPECT_TRUE(r.back->activeSelf());

    r.levels->SetActive(true);
    back();
    EXPECT_EQ(g.Lines("back..."), 1);
    EXPECT_FALSE(r.back->activeSelf());
    EXPECT_TRUE(r.backStage->activeSelf());
}

// ---------------------------------------------------------------------------------------------
// Stage menu

struct MenuRig {
    MainMenu* menu = nullptr;
    AudioSource* click = nullptr;
    GameObject *play = nullptr, *levels = nullptr, *back = nullptr, *title = nullptr;
    GameObject *soundOff = nullptr, *soundOn = nullptr, *garage = nullptr, *loading = nullptr;
    PlayLoadingBar* bar = nullptr;
    GameObject *day = nullptr, *night = nullptr, *rain = nullptr, *backToStage = nullptr;
    void Build(Scene& s) {
        play = Make(s, "Play");
        levels = Make(s, "Levels", nullptr, false);
        back = Make(s, "Back", nullptr, false);
        // Not handed to the menu below: the menu finds this object by itself, and the empty-store
        // test checks that its Image refers to it.
        title = Make(s, "Title");
        soundOff = Make(s, "SoundOff");
        soundOn = Make(s, "SoundOn");
        garage = Make(s, "Garage", nullptr, false);
        loading = Make(s, "Loading", nullptr, false);
        day = Make(s, "Day", nullptr, false);
        night = Make(s, "Night", nullptr, false);
        rain = Make(s, "Rain", nullptr, false);
        backToStage = Make(s, "BackToStage");
        GameObject* barObject = Make(s, "Bar", loading);
        auto* slider = barObject->AddComponent<Slider>();
        bar = barObject->AddComponent<PlayLoadingBar>();
        bar->loadingBar = slider;
        bar->loadingTime = 1.0f;
        // The bar is held back twice, by its own switch and by the hidden Loading above it.
        // PlayShop has to lift both before it can fill.
        bar->SetEnabled(false);
        GameObject* o = Make(s, "StageMenu");
        click = o->AddComponent<AudioSource>();
        // Starts switched off so that the tests can tell from its enabled flag whether a click was
        // played.
        click->SetEnabled(false);
        menu = o->AddComponent<MainMenu>();
        menu->play_panal = play;
        menu->LevelPanal = levels;
        menu->backbutton = back;
        menu->SoundOff = soundOff;
        menu->SoundOn = soundOn;
        menu->garage = garage;
        menu->loadingscreenbg = loading;
        menu->progbar = slider;
        menu->bar = bar;
        menu->DayPanal = day;
        menu->NightPanal = night;
        menu->RainPanal = rain;
        menu->backToStageButton = backToStage;
    }
};

TEST(StageMenuTest, EmptyStoreOpensOnThePlayPanelWithTheMuteButton) {
    StageBuild g;
    MenuRig r;
    PrefStore::SetInt(keys::SoundValue, 0); // not applied at start
    // Together with the stored 0 this tells three outcomes apart: 0 if the start applied the key,
    // 1 if it reset the volume, 0.25 if it left it alone.
    AudioListener::volume = 0.25f;
    // A paused clock, as a game scene may leave it. The menu's start must set it back to 1.
    Time::timeScale = 0.0f;
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    EXPECT_TRUE(r.play->activeSelf());
    EXPECT_TRUE(r.title->activeSelf());
    EXPECT_EQ(r.menu->Image.get(), r.title);
    // Both sound buttons are built visible, so the menu itself has to hide one of them.
    EXPECT_TRUE(r.soundOff->activeSelf());
    EXPECT_FALSE(r.soundOn->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(AudioListener::volume, 0.25f);
    EXPECT_FALSE(r.click->enabled()) << "no click at start";
}

TEST(StageMenuTest, BackFromGameOpensTheLevelPanelAndJustHidesTheTitle) {
    StageBuild g;
    MenuRig r;
    // Both keys are read at the start. BackFromGame is spent at once, so the next start opens on
    // the play panel again, while the title stays hidden until OnBack.
    PrefStore::SetInt(keys::BackFromGame, 1);
    PrefStore::SetInt(keys::Just, 1);
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    EXPECT_TRUE(r.levels->activeSelf());
    EXPECT_TRUE(r.back->activeSelf());
    EXPECT_FALSE(r.play->activeSelf());
    EXPECT_TRUE(r.click->enabled()) << "Play clicks";
    EXPECT_EQ(PrefStore::GetInt(keys::BackFromGame), 0);
    EXPECT_FALSE(r.title->activeSelf());
    r.menu->OnBack();
    EXPECT_TRUE(r.title->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::Just), 0);
}

TEST(StageMenuTest, SoundSwitchMutesAndUnmutes) {
    StageBuild g;
    MenuRig r;
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    r.menu->OnSoundOff();
    EXPECT_EQ(AudioListener::volume, 0.0f);
    EXPECT_EQ(PrefStore::GetInt(keys::SoundValue), 0);
    // The button that shows is the one for the opposite action: after muting, the button that
    // turns the sound on.
    EXPECT_TRUE(r.soundOn->activeSelf());
    EXPECT_FALSE(r.soundOff->activeSelf());
    r.menu->OnSoundOn();
    EXPECT_EQ(AudioListener::volume, 1.0f);
    EXPECT_EQ(PrefStore::GetInt(keys::SoundValue), 1);
    EXPECT_FALSE(r.soundOn->activeSelf());
    EXPECT_TRUE(r.soundOff->activeSelf());
}

TEST(StageMenuTest, StageShopPanelsOpenAndCloseAgainstTheLevelPanel) {
    StageBuild g;
    MenuRig r;
    g.At(1, [&](Scene& s) { r.Build(s); });
    g.Open(1);
    // Pointers to members let the three shops run through one loop body; each row ties an open and
    // a close handler to the panel they share.
    const struct {
        void (MainMenu::*open)();
        void (MainMenu::*close)();
        GameObject* MenuRig::*panel;
    } rows[] = {
        {&MainMenu::ToShopPanel_Day, &MainMenu::BackToStageButton_Day, &MenuRig::day},
        {&MainMenu::ToShopPanel_Night, &MainMenu::BackToStageButton_Night, &MenuRig::night},
        {&MainMenu::ToShopPanel_Rain, &MainMenu::BackToStageButton_Rain, &MenuRig::rain},
    };
    for (const auto& row : rows) {
        r.levels->SetActive(true);
        // Closing a shop hides this button, so it is shown again for each row; otherwise the last
        // check would pass on the previous row's result.
        r.backToStage->SetActive(true);
        (r.menu->*row.open)();
        EXPECT_TRUE((r.*row.panel)->activeSelf());
        EXPECT_FALSE(r.levels->activeSelf());
        (r.menu->*row.close)();
        EXPECT_FALSE((r.*row.panel)->activeSelf());
        EXPECT_TRUE(r.levels->activeSelf());
        EXPECT_FALSE(r.backToStage->activeSelf());
    }
}

TEST(StageMenuTest, PlayShopRunsTheBarIntoTheFirstStageAndLevelPlayOpensTheTown) {
    {
        // The two cases stand in blocks of their own so that the first world is gone, and the
        // static clock and listener are reset, before the second is built.
        StageBuild g;
        MenuRig r;
        g.At(1, [&](Scene& s) { r.Build(s); });
        g.Open(1);
        // The garage is built hidden, so it is shown first to make its closing visible.
        r.garage->SetActive(true);
        r.menu->PlayShop();
        EXPECT_FALSE(r.garage->activeSelf());
        EXPECT_TRUE(r.loading->activeSelf());
        EXPECT_TRUE(r.bar->enabled());
        g.RunUntil([&] { return g.SceneIndex() != 1; }, 3);
        EXPECT_EQ(g.SceneIndex(), 2);
    }
    {
        StageBuild g;
        MenuRig r;
        g.At(1, [&](Scene& s) { r.Build(s); });
        g.Open(1);
        r.menu->LevelPlay();
        // LevelPlay's load lands within the next frame, so the scene index is read after it.
        g.w.Frame();
        EXPECT_EQ(g.SceneIndex(), 3);
    }
}

TEST(StageMenuTest, LvlSelectionStoresTheLevelAndLoadsBuildIndexOne) {
    StageBuild g;
    MenuManager* m = nullptr;
    g.At(3, [&](Scene& s) { m = Make(s, "MenuManager")->AddComponent<MenuManager>(); });
    g.Open(3);
    // The argument goes to the store and does not choose the scene: level 3 is kept under its key,
    // yet the load goes to build index 1.
    m->LvlSelection(3);
    g.w.Frame();
    EXPECT_EQ(PrefStore::GetInt(keys::level), 3);
    EXPECT_EQ(g.SceneIndex(), 1);
}

} // namespace
} // namespace rb::test
