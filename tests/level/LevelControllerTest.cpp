// The level controller twins on a level scene built in code: opening the stored level, the end
// sequences with their one interstitial, pause, navigation, and the rewards bought with videos.
// Tests that hold for both twins run once per mode.
//
// Sections:
//   1. Scene start                    the stored level, its sound, bad stored levels, the instance
//   2. Completion                     pay, unlock, one interstitial
//   3. Failure and revive             the failure panel, revives at checkpoints and at the start
//   4. Pause
//   5. Leaving the level              next, home, restart
//   6. Rewards                        the videos' rewards, skip, double, the coin range
//   7. The ride display and the rest  gear display, cross promotion, no ad controller
//   8. The Water camera orbit
#include <gtest/gtest.h>

#include <cmath>

#include "level/LevelScene.h"
#include "platform/audio/AudioListener.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/core/Time.h"
#include "platform/sdk/Application.h"
#include "platform/ui/Slider.h"
#include "state/Keys.h"

namespace rb::test {
namespace {

// One step of the world. The delays below are bracketed with it: a run to one frame before the
// moment, where nothing may have changed, and two frames more, where the change must be there.
constexpr float kFrame = World::kDt;

// The tolerance holds for each axis by itself, not for the distance between the points, and a
// failure shows which axis is off.
void ExpectNear(Vector3 a, Vector3 b, float tolerance, const char* what) {
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

// Angle between two rotations, degrees.
float AngleBetween(Quaternion a, Quaternion b) {
    // A quaternion and its negative are the same rotation, so the sign of the product is dropped.
    // Without that, two equal rotations could come out as 360 degrees apart.
    const float d = std::fabs(a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w);
    // Rounding can lift the product of two equal rotations just above 1, where acos gives NaN; the
    // min prevents it. A product of 0.7071 gives 2 * 45 = 90 degrees.
    return 2.0f * std::acos(std::min(1.0f, d)) * 57.29578f;
}

// Runs each of its tests once for Sky and once for Water; m carries the preference keys, event
// prefix, level count and video codes that differ between the two.
class LevelControllerTwins : public ::testing::TestWithParam<ModeCase> {
protected:
    const ModeCase& m = GetParam();
    // Loads the level scene with the stored current level `level` and runs its first frame.
    std::unique_ptr<LevelScene> Open(int level = 0, LevelOptions options = {}) {
        // The stored level has to be written before Start, where the controller reads it. Tests
        // that need to change something between these steps, such as stale statics or shortened
        // lists, do them by hand instead of calling this.
        auto l = std::make_unique<LevelScene>(m.mode, options);
        PrefStore::SetInt(m.levelKey, level);
        l->Load();
        l->Start();
        return l;
    }
    // Builds the full name of an event, so Event("LevelStarted_", 2) is the mode's prefix followed
    // by LevelStarted_2.
    std::string Event(const char* what, int level) const {
        return m.prefix + std::string(what) + std::to_string(level);
    }
};

INSTANTIATE_TEST_SUITE_P(Twins, LevelControllerTwins, ::testing::ValuesIn(kBothModes), ModeName);

// ---------------------------------------------------------------------------------------------
// 1. Scene start

TEST_P(LevelControllerTwins, StartOpensTheStoredLevelAndLogsItsStart) {
    auto l = std::make_unique<LevelScene>(m.mode);
    PrefStore::SetInt(m.levelKey, 2);
    // Left over from an earlier level load; the start puts each back.
    Time::timeScale = 0.3f;
    checkpointEnter::checkpointTriger = true;
    l->Load();
    // The camera exists only after Load, and Start is what must set the switch back to 0, so the
    // stale value goes in between the two.
    l->rideCamera->Switch = 2;
    l->Start();

    // The display counts from one while the stored level, the course names and the events count
    // from zero.
    EXPECT_EQ(l->leverNum->text, "Level : 3");
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        EXPECT_EQ(l->Active("/Courses/Course" + n), i == 2) << "course " << i;
        EXPECT_EQ(l->Active("/Courses/Checkpoints" + n), i == 2) << "checkpoint set " << i;
    }
    EXPECT_EQ(l->controller->level, 2);
    EXPECT_TRUE(l->Active("/UI/PanelGamePlay"));
    EXPECT_EQ(l->NewEvents(), std::vector<std::string>{Event("LevelStarted_", 2)});
    EXPECT_TRUE(PrefStore::HasKey(keys::Rated));
    EXPECT_EQ(PrefStore::GetInt(keys::Rated), 0);
    // The whole list is compared, so the order of the banner calls counts, and an interstitial at
    // the opening of a level would fail here.
    EXPECT_EQ(l->ads->calls,
              (std::vector<std::string>{"HideRectBannerAd", "ShowBannerAd", "ShowBannerTopLeftAd"}));
    EXPECT_EQ(l->Instance(), l->controller);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(checkpointEnter::checkpointTriger);
    EXPECT_EQ(l->controller->NewTarget.get(), l->vehicle);
    EXPECT_EQ(l->rideCamera->Switch, 0);
    EXPECT_FALSE(l->body->isKinematic);
    EXPECT_FALSE(l->controller->once);
    if (l->water()) {
        // Water opens the ride itself: countdown on, level camera on, vehicle at "startPos".
        EXPECT_EQ(l->LogCount("in open level"), 1);
        ASSERT_NE(l->countdown, nullptr);
        EXPECT_TRUE(l->countdown->isActiveAndEnabled());
        EXPECT_TRUE(l->Active("/ManCamera"));
        // The cast holds only in this branch, where the controller is the Water twin.
        EXPECT_EQ(static_cast<Gamemanager1*>(l->controller)->startposition.get(), l->Find("/startPos"));
        const Vector3 p = l->vehicle->transform().position();
        EXPECT_NEAR(p.x, 2.0f, 1e-3f);
        EXPECT_NEAR(p.z, -3.0f, 1e-3f);
        // A revive without a checkpoint differs in this point: it takes the rotation of startPos
        // as well.
        EXPECT_LT(AngleBetween(l->vehicle->transform().rotation(), Quaternion::identity()), 0.5f)
            << "the start point's rotation is not taken";
    } else {
        EXPECT_EQ(l->LogCount("in open level"), 0);
        EXPECT_FALSE(l->Active("/ManCamera")) << "the spawn switches it on later";
    }
}

TEST_P(LevelControllerTwins, StoredSoundOffMutesTheLevel) {
    const struct {
        int sound;
        float volume;
    } cases[] = {
        {1, 1.0f}, // sound on: the volume is left as it is
        {0, 0.0f}, // muted
    };
    // The volume is a static that outlives the scene, and a level with sound on does not write it.
    // The first case therefore expects the full volume that was there before, and the second
    // expects the level to set 0.
    for (const auto& c : cases) {
        LevelScene l(m.mode);
        PrefStore::SetInt(keys::sound, c.sound);
        l.Load();
        l.Start();
        EXPECT_EQ(AudioListener::volume, c.volume) << "sound " << c.sound;
    }
}

TEST_P(LevelControllerTwins, StoredLevelOutsideTheScenesCoursesOpensLevelZeroWithAnError) {
    const struct {
        int courses; // -1: the whole ladder
        int stored;
    } cases[] = {
        {-1, m.levels}, // one past the ladder (what an unguarded skip would store)
        {-1, -1},       // negative
        {-1, 1000000},  // far out
        {3, 5},         // a scene with fewer courses than the ladder
    };
    // The ladder has 30 levels in Sky and 10 in Water, so the first case stores 30 or 10, one past
    // the last index. In the last case level 5 is on the ladder but not among the scene's 3
    // courses, so the limit has to be the scene's own list.
    for (const auto& c : cases) {
        LevelOptions o;
        o.courses = c.courses;
        auto l = Open(c.stored, o);
        const std::string shown = "\"" + std::string(m.levelKey) + "\" = " + std::to_string(c.stored);
        // The error must name both the key and the bad value, and must appear once. The start
        // event below then carries level 0, the level that was opened, and not the stored one.
        EXPECT_EQ(l->LogCount(shown, /*errors=*/true), 1) << shown;
        EXPECT_EQ(l->controller->level, 0) << shown;
        EXPECT_EQ(l->leverNum->text, "Level : 1") << shown;
        EXPECT_TRUE(l->Active("/Courses/Course0")) << shown;
        EXPECT_TRUE(l->Active("/Courses/Checkpoints0")) << shown;
        EXPECT_EQ(l->NewEvents(), std::vector<std::string>{Event("LevelStarted_", 0)}) << shown;
    }
}

TEST_P(LevelControllerTwins, ShorterCheckpointListOpensTheCourseAloneWithAnError) {
    // Scene data whose checkpoint sets stop before its courses do.
    auto l = std::make_unique<LevelScene>(m.mode);
    PrefStore::SetInt(m.levelKey, 3);
    l->Load();
    // This leaves checkpoint sets 0 and 1 while course 3 still exists. It is done before Start,
    // which is where the lists are read.
    l->controller->checkpointsObj.resize(2);
    l->Start();
    EXPECT_EQ(l->controller->level, 3) << "the course is there, so the level stands";
    EXPECT_TRUE(l->Active("/Courses/Course3"));
    EXPECT_FALSE(l->Active("/Courses/Checkpoints3"));
    EXPECT_EQ(l->LogCount("level 3 has no entry in checkpointsObj", /*errors=*/true), 1);
    EXPECT_EQ(l->LogCount("levelGameobj", /*errors=*/true), 0);
}

TEST_P(LevelControllerTwins, InstanceIsTakenOverFromAnUnloadedScene) {
    auto l = Open();
    LevelController* first = l->controller;
    ASSERT_EQ(l->Instance(), first);
    // The reload happens in the next frame, not inside the call. From then on the pointer in first
    // belongs to a scene that is gone, so the last check compares with the controller that Refresh
    // has found.
    l->controller->clickReset();
    l->w.Frame();
    EXPECT_EQ(l->Instance(), nullptr) << "the old scene is gone";
    l->Refresh();
    l->Start();
    EXPECT_NE(l->controller, nullptr);
    EXPECT_EQ(l->Instance(), l->controller);
}

// ---------------------------------------------------------------------------------------------
// 2. Completion

struct CompletionCase {
    const ModeCase* mode;
    int level;
    int unlockBefore;
    int unlockAfter;
    const char* why;
};
// GoogleTest finds this overload by the type of its argument and prints the case with it when a
// test fails, in place of the raw bytes of the struct.
void PrintTo(const CompletionCase& c, std::ostream* os) {
    *os << c.mode->name << " level " << c.level << " unlock " << c.unlockBefore;
}
class LevelCompletion : public ::testing::TestWithParam<CompletionCase> {};

TEST_P(LevelCompletion, PaysFiftyPerLevelAndRaisesTheUnlockAfterTwoSeconds) {
    const CompletionCase& c = GetParam();
    LevelScene l(c.mode->mode);
    PrefStore::SetInt(c.mode->levelKey, c.level);
    PrefStore::SetInt(c.mode->unlockKey, c.unlockBefore);
    l.Load();
    l.Start();
    // Takes the start event out of the list, so the comparison further down sees only what the
    // completion logs.
    l.NewEvents();
    const std::size_t adsBefore = l.ads->calls.size();

    l.controller->GameCompleat();
    EXPECT_FALSE(l.Active("/UI/PanelGamePlay")) << "hidden at once";
    // The checks fall at 1 s + 1 frame, 1.9 s + 1 frame and 2 s + 2 frames after the report. The
    // waiting notice is up at the first and gone at the second, and the result is there at the
    // third.
    l.w.RunFor(1.0f + kFrame);
    EXPECT_TRUE(l.Active("/UI/WaitForAd"));
    l.w.RunFor(0.9f);
    EXPECT_FALSE(l.Active("/UI/PanelGameCompleat")) << "the result waits 2 s";
    EXPECT_FALSE(l.Active("/UI/WaitForAd"));
    l.w.RunFor(0.1f + kFrame);

    EXPECT_TRUE(l.Active("/UI/PanelGameCompleat"));
    // Level 0 pays 50, level 4 pays 250 and level 29 pays 1500. The balance starts at 100, so
    // completing level 4 leaves 350.
    const int pay = 50 * (c.level + 1);
    EXPECT_EQ(l.lvlCoin->text, std::to_string(pay));
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 100 + pay);
    EXPECT_EQ(l.totalCoin->text, std::to_string(100 + pay));
    EXPECT_EQ(PrefStore::GetInt(c.mode->unlockKey), c.unlockAfter) << c.why;
    EXPECT_EQ(l.NewEvents(), std::vector<std::string>{c.mode->prefix + std::string("LevelComplete_") +
                                                      std::to_string(c.level)});
    // The interstitial comes before the exchange of the banners, and the list allows no further ad
    // call during the completion.
    EXPECT_EQ(l.ads->Since(adsBefore),
              (std::vector<std::string>{"ShowInterstitialAd", "HideBannerAd", "ShowRectBannerAd"}));
    if (l.water()) {
        EXPECT_FALSE(l.vehicle->activeSelf()) << "Water takes the vehicle away";
        EXPECT_FALSE(l.countdown->enabled());
        EXPECT_FALSE(l.timerText->gameObject().activeSelf()) << "the stopped clock is put away";
    } else {
        EXPECT_TRUE(l.vehicle->activeSelf());
    }
}

// The unlock becomes the larger of its old value and level + 1: level 4 with unlock 0 gives 5,
// level 2 with unlock 7 stays at 7. Water's last level, 9, is the exception and leaves the value
// as it is, be it 9 or 2.
const CompletionCase kCompletions[] = {
    {&kSkyCase, 0, 0, 1, "first level opens the second"},
    {&kSkyCase, 4, 0, 5, "level 4 opens 5"},
    {&kSkyCase, 2, 7, 7, "replaying an earlier level takes nothing back"},
    {&kSkyCase, 29, 29, 30, "the last Sky level still raises it"},
    {&kWaterCase, 0, 0, 1, "first level opens the second"},
    {&kWaterCase, 8, 3, 9, "level 8 opens the last"},
    {&kWaterCase, 9, 9, 9, "finishing the last Water level raises nothing"},
    {&kWaterCase, 9, 2, 2, "not even when the stored unlock is lower"},
};
// GoogleTest needs a distinct name for each case, made of letters, digits and underscores. Water
// level 9 appears twice, so the old unlock has to be part of the name.
INSTANTIATE_TEST_SUITE_P(Twins, LevelCompletion, ::testing::ValuesIn(kCompletions),
                         [](const ::testing::TestParamInfo<CompletionCase>& info) {
                             return std::string(info.param.mode->name) + "Level" +
                                    std::to_string(info.param.level) + "From" +
                                    std::to_string(info.param.unlockBefore);
                         });

TEST_P(LevelControllerTwins, TwoCompletionReportsPayTwiceButShowOneInterstitial) {
    auto l = Open(1);
    l->controller->GameCompleat();
    // The second report comes while the first sequence is still waiting, so both run side by side.
    // Each pays level 1's 100, which makes 300 with the starting 100, while the controller's once
    // flag is shared by both and lets one interstitial through.
    l->w.RunFor(0.5f);
    l->controller->GameCompleat();
    l->w.RunFor(3.0f);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 100 + 2 * 100) << "calls are not merged";
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 1);
}

// ---------------------------------------------------------------------------------------------
// 3. Failure and revive

TEST_P(LevelControllerTwins, FailureFreezesTheVehicleThenShowsThePanel) {
    auto l = Open(3);
    l->NewEvents();
    bool panelAtBannerCall = false;
    // Looks at the panel from inside the ad call, the only moment at which the order of the panel
    // and the banners can be told; after the sequence both twins look the same.
    l->ads->onCall = [&](const std::string& call) {
        if (call == "HideBannerAd") panelAtBannerCall = l->Active("/UI/PanelGamefail");
    };
    const std::size_t adsBefore = l->ads->calls.size();
    l->controller->Gamefail();

    // The steps of the failure, as the checks bracket them: at 1 s the vehicle is frozen and the
    // waiting notice shown, by 2 s the interstitial is asked for and the notice is gone, and by
    // 2.3 s the panel is up. Other tests run 2.5 s to get past all of it.
    l->w.RunFor(1.0f - kFrame);
    EXPECT_TRUE(l->Active("/UI/PanelGamePlay")) << "the first second nothing changes";
    l->w.RunFor(2 * kFrame);
    EXPECT_FALSE(l->Active("/UI/PanelGamePlay"));
    EXPECT_TRUE(l->Active("/UI/WaitForAd"));
    EXPECT_EQ(l->body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_FALSE(l->bikeControl->enabled());
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 0);
    l->w.RunFor(1.0f);
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 1);
    EXPECT_FALSE(l->Active("/UI/WaitForAd"));
    EXPECT_FALSE(l->Active("/UI/PanelGamefail"));
    l->w.RunFor(0.3f);
    EXPECT_TRUE(l->Active("/UI/PanelGamefail"));
    EXPECT_EQ(l->NewEvents(), std::vector<std::string>{Event("LevelFailed_", 3)});
    EXPECT_EQ(l->ads->Since(adsBefore),
              (std::vector<std::string>{"ShowInterstitialAd", "HideBannerAd", "ShowRectBannerAd"}));
    // Sky shows the panel and then moves the banners; Water the other way round.
    EXPECT_EQ(panelAtBannerCall, !l->water());
}

TEST_P(LevelControllerTwins, FailReviveAtCheckpointFailAgainShowsNoSecondInterstitial) {
    auto l = Open(1);
    // A revive goes to the last checkpoint passed, so one has to be entered first. Without it Sky
    // would reload the level and Water would go back to startPos.
    checkpointEnter* a = l->Checkpoint(1, 'A');
    ASSERT_NE(a, nullptr);
    a->OnTriggerEnter(*l->vehicle);
    // A value well below level 1's 40 s, so that the refill by the revive can be told from a
    // countdown that was left alone.
    if (l->water()) Timer1::levelTimer = 12.0f;
    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    ASSERT_TRUE(l->Active("/UI/PanelGamefail"));
    ASSERT_EQ(l->ads->Count("ShowInterstitialAd"), 1);
    const std::size_t adsBefore = l->ads->calls.size();
    Time::timeScale = 0.3f; // whatever it was, the revive puts it back

    l->controller->Revive();
    const Transform& cp = a->transform();
    ExpectNear(l->vehicle->transform().position(), cp.position(), 1e-4f, "at the checkpoint");
    EXPECT_LT(AngleBetween(l->vehicle->transform().rotation(), cp.rotation()), 0.1f);
    EXPECT_FALSE(l->Active("/UI/PanelGamefail"));
    EXPECT_TRUE(l->Active("/UI/PanelGamePlay"));
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(l->vehicle->activeInHierarchy());
    EXPECT_FALSE(l->body->isKinematic);
    EXPECT_EQ(l->body->drag, 0.0f);
    EXPECT_TRUE(l->bikeControl->enabled());
    EXPECT_TRUE(l->rideCamera->enabled());
    EXPECT_EQ(l->rideCamera->Switch, 0);
    EXPECT_EQ(l->ads->Since(adsBefore), (std::vector<std::string>{"HideRectBannerAd", "ShowBannerAd"}));
    if (l->water()) {
        EXPECT_FLOAT_EQ(Timer1::levelTimer, 40.0f) << "level 1's full time again";
        EXPECT_TRUE(l->countdown->isActiveAndEnabled());
    }
    // The constraint is not lifted within the Revive call itself as far as this test asks; the
    // bike controller needs some frames to run first.
    l->w.RunFor(0.2f);
    EXPECT_NE(l->body->constraints, RigidbodyConstraints::FreezeAll)
        << "the enabled bike controller ends the freeze of the failure";

    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    // The second failure goes through the same steps to its panel and its event; only the
    // interstitial is left out.
    EXPECT_TRUE(l->Active("/UI/PanelGamefail"));
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 1) << "one end-of-level interstitial per level load";
    EXPECT_EQ(l->analytics.Events().back(), Event("LevelFailed_", 1));
}

// A revive after a blast that threw the rider off while the bike was still flying: it stands at
// the checkpoint at rest, on its wheels, with the rider back on, and can be ridden away.
TEST_P(LevelControllerTwins, ReviveStartsTheBikeFromRestWithTheRiderOn) {
    auto l = Open();
    checkpointEnter* a = l->Checkpoint(0, 'A');
    a->OnTriggerEnter(*l->vehicle);
    l->w.RunFor(0.5f);
    auto* anim = l->vehicle->GetComponent<BikeAnimation>();
    ASSERT_NE(anim, nullptr);
    // After this call and the short run below, the bike controller reports a crash, which is the
    // state the revive has to undo.
    anim->nechayGhir();
    l->vehicle->transform().SetPosition({15, -10, 70}); // off the edge, falling fast
    // Both velocities are far from zero, so a revive that only moved the vehicle would send it
    // flying off the checkpoint.
    l->body->SetVelocity({11, -14, 23});
    l->body->SetAngularVelocity({2, 0, 1});
    l->w.RunFor(0.2f);
    ASSERT_TRUE(l->bikeControl->crash);

    l->controller->Revive();
    EXPECT_EQ(l->body->velocity(), Vector3{});
    EXPECT_EQ(l->body->angularVelocity(), Vector3{});
    EXPECT_FALSE(l->bikeControl->crash) << "the rider is back on";
    l->w.RunFor(1.5f);
    const Vector3 cp = a->transform().position();
    const Vector3 at = l->vehicle->transform().position();
    // Height is left out of the distance and checked against the ground on its own, since the
    // vehicle settles on its wheels and need not rest at the checkpoint's own height.
    EXPECT_LT(Vector3::Distance({at.x, 0, at.z}, {cp.x, 0, cp.z}), 0.3f) << "standing at the checkpoint";
    EXPECT_NEAR(at.y, 0.0f, 0.1f) << "on the ground, not sunk into it";
    EXPECT_LT(l->body->velocity().magnitude(), 0.3f);

    l->controls->BikeAccelForward();
    // Riding away shows that more than the position was restored: the controller must accept the
    // throttle again, and the wheels must carry the bike along the ground.
    l->w.RunFor(2.0f);
    EXPECT_GT(l->bikeControl->speed, 20.0f) << "ridden away";
    EXPECT_NEAR(l->vehicle->transform().position().y, 0.0f, 0.1f);
}

// The first end of the level decides it; a later report of the other end, or a revive after a
// completion, changes nothing. (first call, second call.)
TEST_P(LevelControllerTwins, AnEndedLevelKeepsItsOutcome) {
    struct Case {
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        {"Gamefail", "GameCompleat"}, // the wreck reaches the finish
        {"GameCompleat", "Gamefail"}, // the countdown or a hazard after the finish
        {"GameCompleat", "Revive"},   // a revive granted late
    };
    const auto call = [](LevelController& c, const std::string& op) {
        if (op == "Gamefail") c.Gamefail();
        if (op == "GameCompleat") c.GameCompleat();
        if (op == "Revive") c.Revive();
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.first << " then " << k.second);
        auto l = Open(2);
        // Passing a checkpoint gives a late Revive a place to go, so if it does nothing, that is
        // due to the outcome and not to a missing checkpoint.
        l->Checkpoint(2, 'A')->OnTriggerEnter(*l->vehicle);
        l->NewEvents();
        const int coins = PrefStore::GetInt(keys::coins);
        const bool failed = k.first == std::string("Gamefail");
        call(*l->controller, k.first);
        // Half a second is before the first visible result of either sequence, so the second call
        // meets a level that is decided but still shows no panel.
        l->w.RunFor(0.5f);
        call(*l->controller, k.second);
        // Longer than both sequences, 2.3 s for a failure and 2 s for a completion, so a second
        // outcome that slipped through would have shown its panel, its event and its pay. Level 2
        // pays 150.
        l->w.RunFor(6.0f);
        EXPECT_EQ(l->Active("/UI/PanelGamefail"), failed);
        EXPECT_EQ(l->Active("/UI/PanelGameCompleat"), !failed);
        EXPECT_FALSE(l->Active("/UI/PanelGamePlay"));
        EXPECT_EQ(PrefStore::GetInt(keys::coins), failed ? coins : coins + 150);
        EXPECT_EQ(l->NewEvents(),
                  std::vector<std::string>{Event(failed ? "LevelFailed_" : "LevelComplete_", 2)});
        EXPECT_EQ(l->controller->outcome(),
                  failed ? LevelController::Outcome::Failed : LevelController::Outcome::Completed);
    }
}

TEST_P(LevelControllerTwins, CompletionAfterAFailureShowsNoInterstitial) {
    auto l = Open();
    l->Checkpoint(0, 'A')->OnTriggerEnter(*l->vehicle);
    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    l->controller->Revive();
    // The revive opens the level for a new outcome, so this completion counts, unlike one reported
    // right after a failure. The interstitial spent on the failure stays spent.
    l->controller->GameCompleat();
    l->w.RunFor(2.5f);
    EXPECT_TRUE(l->Active("/UI/PanelGameCompleat"));
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 1);
}

TEST_P(LevelControllerTwins, TwoFailureReportsEachRunEveryStep) {
    // A hazard and the countdown may both report; the sequences are not merged.
    auto l = Open(2);
    l->NewEvents();
    const std::size_t adsBefore = l->ads->calls.size();
    l->controller->Gamefail();
    l->w.RunFor(0.5f);
    l->controller->Gamefail();
    l->w.RunFor(3.0f);
    EXPECT_TRUE(l->Active("/UI/PanelGamefail"));
    EXPECT_FALSE(l->Active("/UI/WaitForAd"));
    EXPECT_EQ(l->NewEvents(), (std::vector<std::string>{Event("LevelFailed_", 2), Event("LevelFailed_", 2)}));
    // The second run repeats the exchange of the banners and the event but not the interstitial,
    // which the once flag holds back.
    EXPECT_EQ(l->ads->Since(adsBefore),
              (std::vector<std::string>{"ShowInterstitialAd", "HideBannerAd", "ShowRectBannerAd",
                                        "HideBannerAd", "ShowRectBannerAd"}));
}

TEST_P(LevelControllerTwins, EveryLevelLoadHasItsOwnInterstitial) {
    // `once` belongs to the controller of one level load, not to the run.
    auto l = Open(1);
    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    ASSERT_EQ(l->ads->Count("ShowInterstitialAd"), 1);
    // The reload takes effect in the next frame. Refresh then has to look up the new scene's
    // objects before Start, because the pointers held in l still belong to the old scene.
    l->controller->clickReset();
    l->w.Frame();
    l->Refresh();
    l->Start();
    l->w.Frame(); // Water: the new countdown's first frame
    EXPECT_FALSE(l->controller->once);
    if (l->water()) {
        EXPECT_EQ(Timer1::instance.get(), l->countdown) << "the old scene's countdown counts as empty";
    }
    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    // The count runs on across the reload: one from the first load and one from the second.
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), 2);
}

TEST(LevelControllerSky, ReviveBeforeAnyCheckpointRestartsTheLevel) {
    LevelScene l(Mode::Sky);
    l.Load();
    l.Start();
    // A checkpoint passed in an earlier load of the level does not count.
    l.Checkpoint(0, 'A')->OnTriggerEnter(*l.vehicle);
    l.controller->clickReset();
    l.w.Frame();
    l.Refresh();
    l.Start();
    // The rest of the test means something only if the new load has cleared the flag that the old
    // checkpoint had set.
    ASSERT_FALSE(checkpointEnter::checkpointTriger);

    l.controller->Gamefail();
    l.w.RunFor(2.5f);
    const uint64_t loads = l.loads();
    const Vector3 before = l.vehicle->transform().position();
    l.controller->Revive();
    EXPECT_TRUE(l.Active("/UI/LoadongPanel"));
    EXPECT_TRUE(l.Active("/UI/PanelGamefail")) << "nothing else changes";
    ExpectNear(l.vehicle->transform().position(), before, 1e-4f, "not moved");
    // The panel stays and the vehicle does not move because the revive here is a restart: it shows
    // the loading panel, waits 5 s and loads the same scene. The two runs bracket that wait.
    l.w.RunFor(5.0f - kFrame);
    EXPECT_EQ(l.loads(), loads);
    l.w.RunFor(2 * kFrame);
    EXPECT_EQ(l.loads(), loads + 1);
    EXPECT_EQ(l.buildIndex(), LevelScene::kSky) << "the same level again";
}

TEST(LevelControllerWater, ReviveBeforeAnyCheckpointReturnsToTheStartPoint) {
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    // Ridden on, turned, and then it fell.
    l.vehicle->transform().SetPositionAndRotation({7, 3, 60}, Quaternion::Euler(0, 170, 20));
    l.controller->Gamefail();
    l.w.RunFor(2.5f);
    // Nearly run out, so the 30 s of level 0 after the revive can only come from a refill.
    Timer1::levelTimer = 3.0f;

    l.controller->Revive();
    const Transform& start = l.Find("/startPos")->transform();
    ExpectNear(l.vehicle->transform().position(), start.position(), 1e-4f, "at startPos");
    EXPECT_LT(AngleBetween(l.vehicle->transform().rotation(), start.rotation()), 0.1f) << "with its rotation";
    EXPECT_FLOAT_EQ(Timer1::levelTimer, 30.0f);
    EXPECT_TRUE(l.Active("/UI/TimerText"));
    EXPECT_FALSE(l.Active("/Explosion"));
    EXPECT_TRUE(l.Active("/UI/PanelGamePlay"));
    EXPECT_EQ(l.buildIndex(), LevelScene::kWater);
}

TEST(LevelControllerWater, ReviveEndsTheVehiclesOwnSequences) {
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    // A hazard sequence of the vehicle, waiting.
    bool resumed = false;
    struct Waiter {
        static Routine Run(bool& flag) {
            co_await Wait(1.0f);
            flag = true;
        }
    };
    // The routine would set the flag after 1 s. The run of 1.5 s after the revive is long enough
    // for that, so a flag still false means the revive has ended the routine rather than delayed
    // it.
    l.bikeControl->StartRoutine(Waiter::Run(resumed));
    l.controller->Revive();
    l.w.RunFor(1.5f);
    EXPECT_FALSE(resumed);
}

TEST(LevelControllerWater, ReviveAfterTheTimeOutFreesTheStoppedVehicle) {
    // The time-out leaves the body kinematic and frozen, the failure sequence the controller off.
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    // Level 0 has 30 s, so this passes the time-out by half a second. The next 2.5 s cover the
    // failure sequence that the time-out starts, up to its panel.
    l.w.RunFor(30.5f);
    l.w.RunFor(2.5f);
    ASSERT_TRUE(l.Active("/UI/PanelGamefail"));
    ASSERT_TRUE(l.body->isKinematic);
    ASSERT_FALSE(l.bikeControl->enabled());

    l.controller->Revive();
    EXPECT_FALSE(l.body->isKinematic);
    EXPECT_TRUE(l.bikeControl->enabled());
    l.w.RunFor(0.2f);
    EXPECT_NE(l.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(l.vehicle->activeInHierarchy());
    // 0.2 s have been counted since the refill to 30 s, which leaves about 29.8 s.
    EXPECT_GT(Timer1::levelTimer, 29.0f) << "counting the full time again";
}

// ---------------------------------------------------------------------------------------------
// 4. Pause

TEST_P(LevelControllerTwins, PauseStopsTheSequencesAndTheCountdownUntilResumed) {
    auto l = Open();
    l->w.RunFor(1.0f);
    // The failure is reported right before the pause, so the pause catches its sequence at the
    // very start of its first wait.
    l->controller->Gamefail();
    const std::size_t adsBefore = l->ads->calls.size();
    l->controller->ClickPause();

    EXPECT_TRUE(l->Active("/UI/PanelGamePaus"));
    EXPECT_FALSE(l->Active("/UI/PanelGamePlay"));
    EXPECT_FALSE(l->vehicle->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Both twins make the same three calls on a pause, but Water asks for the interstitial before
    // it changes the banners and Sky after.
    const std::vector<std::string> order =
        l->water() ? std::vector<std::string>{"ShowInterstitialAd", "HideBannerAd", "ShowRectBannerAd"}
                   : std::vector<std::string>{"HideBannerAd", "ShowRectBannerAd", "ShowInterstitialAd"};
    EXPECT_EQ(l->ads->Since(adsBefore), order);

    const std::string shown = l->timerText->text;
    const float left = Timer1::levelTimer;
    // 5 s would carry the failure sequence past its panel if its waits did not follow the time
    // scale, which is 0 here. The exact comparison of the countdown means that not even one frame
    // may be counted.
    l->w.RunFor(5.0f);
    EXPECT_FALSE(l->Active("/UI/WaitForAd")) << "the failure sequence stands still";
    EXPECT_FALSE(l->Active("/UI/PanelGamefail"));
    EXPECT_EQ(l->timerText->text, shown);
    EXPECT_EQ(Timer1::levelTimer, left);

    const std::size_t adsAtResume = l->ads->calls.size();
    l->controller->clickResume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(l->Active("/UI/PanelGamePaus"));
    EXPECT_TRUE(l->Active("/UI/PanelGamePlay"));
    EXPECT_TRUE(l->vehicle->activeSelf());
    EXPECT_EQ(l->ads->Since(adsAtResume), (std::vector<std::string>{"HideRectBannerAd", "ShowBannerAd"}));
    // The full 2.3 s of the sequence are still to come after the resume, since none of it ran
    // during the pause.
    l->w.RunFor(2.5f);
    EXPECT_TRUE(l->Active("/UI/PanelGamefail")) << "and goes on after the resume";
    if (l->water()) {
        EXPECT_LT(Timer1::levelTimer, left);
    }
}

// ---------------------------------------------------------------------------------------------
// 5. Leaving the level

struct NextCase {
    const ModeCase* mode;
    int level;
    int stored;
};
void PrintTo(const NextCase& c, std::ostream* os) {
    *os << c.mode->name << " level " << c.level;
}
class LevelNext : public ::testing::TestWithParam<NextCase> {};

TEST_P(LevelNext, StoresTheFollowingLevelAndLoadsTheMenuAfterThreeSeconds) {
    const NextCase& c = GetParam();
    LevelScene l(c.mode->mode);
    PrefStore::SetInt(c.mode->levelKey, c.level);
    // A value that neither the old nor the new level explains in most cases, so a write to the
    // unlock by Next would be seen.
    PrefStore::SetInt(c.mode->unlockKey, 3);
    l.Load();
    l.Start();
    const uint64_t loads = l.loads();
    // Next has to set the scale back to 1, because a wait stands still while it is 0 and the menu
    // would not be loaded.
    Time::timeScale = 0.0f; // from a paused state too

    l.controller->clickNext();
    EXPECT_EQ(PrefStore::GetInt(c.mode->levelKey), c.stored);
    EXPECT_EQ(PrefStore::GetInt(c.mode->unlockKey), 3) << "Next leaves the unlock to the completion";
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(l.Active("/UI/LoadongPanel"));
    EXPECT_TRUE(l.IsBackHome());
    // Each twin has its own static flag. The expression picks the other mode's flag, which must
    // stay down.
    EXPECT_FALSE(l.water() ? Gamemanager::isBackHome : Gamemanager1::isBackHome) << "only this mode's flag";
    l.w.RunFor(3.0f - kFrame);
    EXPECT_EQ(l.loads(), loads);
    l.w.RunFor(2 * kFrame);
    EXPECT_EQ(l.loads(), loads + 1);
    EXPECT_EQ(l.buildIndex(), LevelScene::kMenu);
}

// The stored level is level + 1, and 0 after the last one: 28 gives 29 and 29 gives 0 in Sky, 9
// gives 0 in Water.
const NextCase kNexts[] = {
    {&kSkyCase, 0, 1},   {&kSkyCase, 4, 5},   {&kSkyCase, 28, 29}, {&kSkyCase, 29, 0}, // after the last: 0
    {&kWaterCase, 0, 1}, {&kWaterCase, 8, 9}, {&kWaterCase, 9, 0},
};
INSTANTIATE_TEST_SUITE_P(Twins, LevelNext, ::testing::ValuesIn(kNexts),
                         [](const ::testing::TestParamInfo<NextCase>& info) {
                             return std::string(info.param.mode->name) + "Level" +
                                    std::to_string(info.param.level);
                         });

TEST_P(LevelControllerTwins, HomeFromThePauseMenu) {
    auto l = Open();
    l->controller->ClickPause();
    // Counted after the pause, because the pause itself shows an interstitial that must not be
    // taken for Home's.
    const int adsBefore = l->ads->Count("ShowInterstitialAd");
    const uint64_t loads = l->loads();
    l->controller->clickHome();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(l->Active("/UI/LoadongPanel"));
    // Sky: 4 s, an interstitial, 2 s more. Water: 5 s, no interstitial.
    const float adAt = 4.0f;
    const float loadAt = l->water() ? 5.0f : 6.0f;
    l->w.RunFor(adAt - kFrame);
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), adsBefore);
    l->w.RunFor(2 * kFrame);
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), adsBefore + (l->water() ? 0 : 1));
    // The runs so far end at 4 s + 1 frame; this one leads to one frame before the load, and the
    // next two frames pass it. In Sky that is around 6 s, in Water around 5 s.
    l->w.RunFor(loadAt - adAt - 2 * kFrame);
    EXPECT_EQ(l->loads(), loads);
    l->w.RunFor(2 * kFrame);
    EXPECT_EQ(l->loads(), loads + 1);
    EXPECT_EQ(l->buildIndex(), LevelScene::kMenu);
    EXPECT_EQ(l->ads->Count("ShowInterstitialAd"), adsBefore + (l->water() ? 0 : 1));
}

TEST_P(LevelControllerTwins, RestartWaitsFiveSecondsResetReloadsAtOnce) {
    auto l = Open(2);
    uint64_t loads = l->loads();
    Time::timeScale = 0.0f;
    l->controller->clickRestare();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_TRUE(l->Active("/UI/LoadongPanel"));
    // The restart counts its 5 s in game time, so it too depends on the time scale having been set
    // back from 0.
    l->w.RunFor(5.0f - kFrame);
    EXPECT_EQ(l->loads(), loads);
    l->w.RunFor(2 * kFrame);
    EXPECT_EQ(l->loads(), loads + 1);
    EXPECT_EQ(l->buildIndex(), m.mode == Mode::Sky ? LevelScene::kSky : LevelScene::kWater);

    l->Refresh();
    l->Start();
    loads = l->loads();
    Time::timeScale = 0.0f;
    l->controller->clickReset();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(l->Active("/UI/PanelGamePaus"));
    // One frame is all the reset needs: there is no wait and no loading panel, but the load still
    // happens between frames and not inside the call.
    l->w.Frame();
    EXPECT_EQ(l->loads(), loads + 1);
    l->Refresh();
    l->Start();
    EXPECT_EQ(l->controller->level, 2) << "the same level opens again";
}

// ---------------------------------------------------------------------------------------------
// 6. Rewards

TEST_P(LevelControllerTwins, RewardRequestsAskForThisModesVideos) {
    auto l = Open();
    const std::size_t before = l->ads->calls.size();
    l->controller->ReviveButton();
    l->controller->skipLevel();
    l->controller->doubleTheReward();
    // The code passed with the request tells the three rewards of the two modes apart, so each
    // button must send its own one and must send it once.
    EXPECT_EQ(l->ads->Since(before), (std::vector<std::string>{
                                         "ShowRewardedAd(" + std::to_string(m.reviveCode) + ")",
                                         "ShowRewardedAd(" + std::to_string(m.skipCode) + ")",
                                         "ShowRewardedAd(" + std::to_string(m.doubleCode) + ")",
                                     }));
    if (l->water()) {
        EXPECT_TRUE(Gamemanager1::isRevive);
        EXPECT_FALSE(Gamemanager1::isdoublereward) << "the Water double reward raises no flag";
        EXPECT_FALSE(Gamemanager::isRevive);
    } else {
        EXPECT_TRUE(Gamemanager::isRevive);
        EXPECT_TRUE(Gamemanager::isdoublereward);
        EXPECT_FALSE(Gamemanager1::isRevive);
    }
    EXPECT_FALSE(Gamemanager::isSkip || Gamemanager1::isSkip) << "never raised";
    // Nothing is granted by asking.
    EXPECT_FALSE(l->Active("/UI/DoubleReward"));
    // A finished video leads to the reward through separate calls, Revive, GiveskipLevelReward and
    // GivedoubleReward, so the balance must still be the starting 100.
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 100);
}

struct SkipCase {
    const ModeCase* mode;
    int level;
    int unlockBefore;
    int unlockAfter;
    int levelAfter;
    const char* why;
};
void PrintTo(const SkipCase& c, std::ostream* os) {
    *os << c.mode->name << " level " << c.level << " unlock " << c.unlockBefore;
}
class LevelSkip : public ::testing::TestWithParam<SkipCase> {};

TEST_P(LevelSkip, StoresTheNextLevelAndReloadsAtOnce) {
    const SkipCase& c = GetParam();
    LevelScene l(c.mode->mode);
    PrefStore::SetInt(c.mode->levelKey, c.level);
    PrefStore::SetInt(c.mode->unlockKey, c.unlockBefore);
    l.Load();
    l.Start();
    const uint64_t loads = l.loads();
    // Stands for the finished video. It writes both stored values before the reload, since the new
    // scene reads the level when it starts.
    l.controller->GiveskipLevelReward();
    EXPECT_EQ(PrefStore::GetInt(c.mode->unlockKey), c.unlockAfter) << c.why;
    EXPECT_EQ(PrefStore::GetInt(c.mode->levelKey), c.levelAfter) << c.why;
    l.w.Frame();
    EXPECT_EQ(l.loads(), loads + 1) << "no wait";
    l.Refresh();
    l.Start();
    EXPECT_EQ(l.controller->level, c.levelAfter);
    EXPECT_EQ(l.LogCount("outside levelGameobj", /*errors=*/true), 0) << "the new scene opens a level it has";
}

// The unlock becomes the larger of its old value and level + 1, here without the stop at Water's
// last level: 9 gives 10, where a completion leaves 9. The level to play wraps to 0 instead, so
// the reloaded scene gets an index it has.
const SkipCase kSkips[] = {
    {&kSkyCase, 3, 3, 4, 4, "skip opens the next level"},
    {&kSkyCase, 3, 10, 10, 4, "and never lowers the unlock"},
    {&kSkyCase, 29, 29, 30, 0, "the last Sky level wraps to 0 like Next"},
    {&kWaterCase, 4, 2, 5, 5, "skip opens the next level"},
    {&kWaterCase, 9, 9, 10, 0, "the last Water level wraps to 0, the unlock still rises"},
};
INSTANTIATE_TEST_SUITE_P(Twins, LevelSkip, ::testing::ValuesIn(kSkips),
                         [](const ::testing::TestParamInfo<SkipCase>& info) {
                             return std::string(info.param.mode->name) + "Level" +
                                    std::to_string(info.param.level) + "From" +
                                    std::to_string(info.param.unlockBefore);
                         });

TEST_P(LevelControllerTwins, DoubleRewardAddsTwiceTheLevelsPayEachTime) {
    auto l = Open(4);
    l->controller->GameCompleat();
    // Just past the 2 s at which the completion pays, so the balance and the text hold the plain
    // reward before it is doubled.
    l->w.RunFor(2.1f);
    ASSERT_EQ(PrefStore::GetInt(keys::coins), 100 + 250);
    ASSERT_EQ(l->lvlCoin->text, "250");
    // Level 4 pays 250, and each call adds twice that, 500, on top. The level's text goes 250,
    // 750, 1250 and the balance 350, 850, 1350.
    l->controller->GivedoubleReward();
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 100 + 250 + 500);
    EXPECT_FALSE(l->Active("/UI/SingleReward"));
    EXPECT_TRUE(l->Active("/UI/DoubleReward"));
    EXPECT_EQ(l->lvlCoin->text, "750") << "what the level earned, the bonus included";
    EXPECT_EQ(l->totalCoin->text, "850") << "the balance as stored";
    EXPECT_TRUE(l->Active("/UI/PanelGameCompleat"));
    l->controller->GivedoubleReward();
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 100 + 250 + 1000) << "each finished video grants once";
    EXPECT_EQ(l->lvlCoin->text, "1250");
    EXPECT_EQ(l->totalCoin->text, "1350");
}

TEST_P(LevelControllerTwins, CoinsStayWithinTheStoresRange) {
    auto l = Open(9);
    // Level 9 pays 500, which would come to 2147484000, 353 more than an int can hold. The sum has
    // to stop at the largest value instead of wrapping to a negative one, and the double reward of
    // 1000 must leave it there.
    PrefStore::SetInt(keys::coins, 2147483500); // + 500 would pass the largest value
    l->controller->GameCompleat();
    l->w.RunFor(2.1f);
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 2147483647);
    l->controller->GivedoubleReward();
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 2147483647);
}

// ---------------------------------------------------------------------------------------------
// 7. The ride display and the rest

TEST_P(LevelControllerTwins, GearScrollbarShowsReverseOnlyAtExactlyOne) {
    auto l = Open();
    const struct {
        float value;
        bool reverse;
    } cases[] = {{1.0f, true}, {0.999f, false}, {0.0f, false}, {1.0f, true}, {0.5f, false}};
    for (const auto& c : cases) {
        // Sets the value without the slider's own callback, so the one call below is what changes
        // the display. The list goes to 1 twice, so the display must also find its way back to
        // reverse.
        l->controller->Gear->SetValueWithoutNotify(c.value);
        l->controller->gareChange();
        EXPECT_EQ(l->Active("/UI/ReversLght"), c.reverse) << c.value;
        EXPECT_EQ(l->Active("/UI/Gare2"), c.reverse) << c.value;
        EXPECT_EQ(l->Active("/UI/Gare1"), !c.reverse) << c.value;
    }
}

// Takes the place of the platform services and writes down the addresses instead of opening them.
class UrlRecorder : public IApplicationServices {
public:
    std::vector<std::string> opened;
    void OpenURL(std::string_view url) override { opened.emplace_back(url); }
    void Quit() override {}
    std::string platform() const override { return "Test"; }
};

TEST_P(LevelControllerTwins, FireCrossPromotionAndTheNoVideoNotice) {
    auto l = Open();
    l->controller->ShowFire();
    EXPECT_TRUE(l->Active("/Fire0"));
    EXPECT_TRUE(l->Active("/Fire1"));

    UrlRecorder urls;
    Application::SetServices(&urls);
    // Changing the field after the start shows that the button opens the value held at the time of
    // the press.
    l->controller->crossPromoUrl2 = "https://example.org/two";
    l->controller->CrossPromoAD1();
    l->controller->CrossPromoAD2();
    l->controller->CrossPromoAD3();
    // The recorder is a local, so it must be taken out before it goes out of scope. This stands
    // before the ASSERT, which could leave the test early.
    Application::SetServices(nullptr);
    ASSERT_EQ(urls.opened.size(), 3u);
    EXPECT_EQ(urls.opened[0], l->controller->crossPromoUrl1);
    EXPECT_EQ(urls.opened[1], "https://example.org/two");
    EXPECT_EQ(urls.opened[2], l->controller->crossPromoUrl3);
    EXPECT_NE(urls.opened[0], urls.opened[2]);

    l->controller->OK_noadsavailable();
    EXPECT_FALSE(l->Active("/UI/NoadsAvailable"));
}

TEST_P(LevelControllerTwins, WithoutAnAdControllerEveryFlowRunsTheSame) {
    LevelOptions o;
    o.withAds = false;
    auto l = Open(1, o);
    ASSERT_EQ(l->ads, nullptr);
    l->controller->ClickPause();
    l->controller->clickResume();
    // With a checkpoint passed, Sky's revive goes on within the scene instead of reloading the
    // level, so both twins can run the rest of the flow.
    l->Checkpoint(1, 'B')->OnTriggerEnter(*l->vehicle);
    l->controller->Gamefail();
    l->w.RunFor(2.5f);
    EXPECT_TRUE(l->Active("/UI/PanelGamefail"));
    // The button only asks for a video, and without an ad controller none is played; the reward is
    // therefore called by hand on the next line.
    l->controller->ReviveButton();
    l->controller->Revive();
    EXPECT_TRUE(l->Active("/UI/PanelGamePlay"));
    l->controller->GameCompleat();
    l->w.RunFor(2.1f);
    EXPECT_TRUE(l->Active("/UI/PanelGameCompleat"));
    EXPECT_EQ(PrefStore::GetInt(keys::coins), 200);
    EXPECT_EQ(l->analytics.Events().back(), Event("LevelComplete_", 1));
}

TEST_P(LevelControllerTwins, WithoutAnAdControllerNavigationKeepsItsWaits) {
    // The skipped interstitial of Sky's Home does not take its 2 s with it.
    const struct {
        const char* what;
        // A pointer to the member function lets one loop drive all three ways out of the level.
        // Home takes 4 + 2 = 6 s in Sky and 5 s in Water; the other two are the same in both.
        void (LevelController::*leave)();
        float sky, water; // seconds to the load
    } cases[] = {
        {"home", &LevelController::clickHome, 6.0f, 5.0f},
        {"next", &LevelController::clickNext, 3.0f, 3.0f},
        {"restart", &LevelController::clickRestare, 5.0f, 5.0f},
    };
    for (const auto& c : cases) {
        LevelOptions o;
        o.withAds = false;
        auto l = Open(0, o);
        const uint64_t loads = l->loads();
        (l->controller->*c.leave)();
        const float at = l->water() ? c.water : c.sky;
        l->w.RunFor(at - kFrame);
        EXPECT_EQ(l->loads(), loads) << c.what;
        l->w.RunFor(2 * kFrame);
        EXPECT_EQ(l->loads(), loads + 1) << c.what;
    }
}

// ---------------------------------------------------------------------------------------------
// 8. The Water camera orbit

TEST(LevelControllerWater, GameOverStartsTheCameraOrbitOnceNoResultIsShown) {
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    l.w.RunFor(0.5f);
    l.body->isKinematic = true;      // holds still, so the orbit's centre does not move
    l.rideCamera->SetEnabled(false); // the follow view would put the camera back every frame
    Transform& cam = l.rideCamera->transform();
    // Behind and above the vehicle, so the orbit has both a radius of 6 on the ground and a height
    // of 2 that it must keep.
    cam.SetPosition(l.vehicle->transform().position() + Vector3{0, 2, -6});

    l.controller->gameOver = true;
    // gameOver alone is not enough: while a result panel is up the orbit has to wait, and it
    // starts in a frame after the panel has gone.
    l.Find("/UI/PanelGameCompleat")->SetActive(true);
    l.w.RunFor(0.5f);
    EXPECT_FALSE(l.controller->Ended) << "a result panel is shown";
    l.Find("/UI/PanelGameCompleat")->SetActive(false);
    l.w.Frame();
    ASSERT_TRUE(l.controller->Ended);

    const Vector3 centre = l.vehicle->transform().position();
    // Measured only once Ended is set, so the 3 s that follow are all orbit time and should turn
    // the camera by 3 * 10 = 30 degrees.
    const Vector3 from = cam.position() - centre;
    l.w.RunFor(3.0f);
    const Vector3 to = cam.position() - centre;
    EXPECT_NEAR(to.y, from.y, 1e-3f) << "about the vehicle's up axis";
    EXPECT_NEAR(to.magnitude(), from.magnitude(), 1e-3f);
    // The height is dropped and both directions are brought to length 1, so their product is the
    // cosine of the turn alone. acos has no sign, so the check covers how far the camera turned
    // and not which way.
    const float turned = std::acos(Vector3::Dot(Vector3(from.x, 0, from.z).normalized(),
                                                Vector3(to.x, 0, to.z).normalized())) *
                         57.29578f;
    EXPECT_NEAR(turned, 30.0f, 0.5f) << "10 degrees per second of game time";

    Time::timeScale = 0.0f;
    const Vector3 paused = cam.position();
    l.w.RunFor(1.0f);
    ExpectNear(cam.position(), paused, 1e-5f, "stands still in a pause");
}

TEST(LevelControllerSky, SkyHasNoCameraOrbit) {
    LevelScene l(Mode::Sky);
    l.Load();
    l.Start();
    // The follow view is switched off so that a camera that moves could only have been moved by an
    // orbit.
    l.rideCamera->SetEnabled(false);
    l.controller->gameOver = true;
    const Vector3 before = l.rideCamera->transform().position();
    l.w.RunFor(1.0f);
    EXPECT_FALSE(l.controller->Ended);
    ExpectNear(l.rideCamera->transform().position(), before, 1e-5f, "camera left alone");
}

} // namespace
} // namespace rb::test
