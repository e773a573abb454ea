// The Water countdown: the level's time from the table, the "mm:ss" display, the time-out handled
// once per countdown, the reset by revive, and what the failure sequence leaves running.
#include <gtest/gtest.h>

#include "level/LevelScene.h"
#include "state/Keys.h"

namespace rb::test {
namespace {

constexpr float kFrame = World::kDt;

TEST(CountdownFormat, WholeMinutesAndSecondsTwoDigitsEach) {
    const struct {
        float seconds;
        const char* shown;
    } cases[] = {
        {75.0f, "01:15"},    {59.9f, "00:59"}, // truncated, not rounded
        {60.0f, "01:00"},    {0.5f, "00:00"},
        {0.0f, "00:00"},     {-0.01f, "00:00"}, // a last frame's step past zero truncates to zero
        {-1.5f, "00:-01"},                      // a negative part keeps its sign
        {-75.0f, "-01:-15"},                    //
        {3599.0f, "59:59"},                     //
        {3675.0f, "01:15"},                     // minutes are taken modulo 60
        {6000.0f, "40:00"},                     // 100 minutes
    };
    for (const auto& c : cases)
        EXPECT_EQ(Countdown::Format(c.seconds), c.shown) << c.seconds;
    // Far past anything pickups could reach: still two parts of two digits, no overflow.
    EXPECT_EQ(Countdown::Format(1e30f).size(), 5u);
    EXPECT_EQ(Countdown::Format(-1e30f).size(), 7u);
}

class Timer1Test : public ::testing::Test {
protected:
    LevelScene l{Mode::Water};
    void Open(int clevel) {
        PrefStore::SetInt(keys::clevel, clevel);
        l.Load();
        l.Start();
        l.w.Frame(); // the countdown's first frame
    }
    int Failures() const {
        int n = 0;
        for (const auto& e : l.analytics.Events())
            if (e.rfind("GM_WaterMode_LevelFailed_", 0) == 0) ++n;
        return n;
    }
};

TEST(Timer1TableTest, StartsWithTheLevelsTimeFromTheTable) {
    const struct {
        int clevel;
        float seconds;
    } cases[] = {{0, 30}, {3, 55}, {6, 65}, {9, 75}};
    for (const auto& c : cases) {
        LevelScene w(Mode::Water);
        PrefStore::SetInt(keys::clevel, c.clevel);
        w.Load();
        EXPECT_EQ(Timer1::levelTimer, 0.0f) << "not before the countdown first runs";
        w.Start(); // the controller switches the countdown on; it runs from the next frame
        w.w.Frame();
        EXPECT_NEAR(Timer1::levelTimer, c.seconds - kFrame, 1e-4f) << "level " << c.clevel;
        EXPECT_EQ(Timer1::instance.get(), w.countdown);
    }
}

TEST_F(Timer1Test, TableReadsOnlyWithinItsRange) {
    // The scene's own table, shorter than the ladder; level 6 opens, its time is not there.
    PrefStore::SetInt(keys::clevel, 6);
    l.Load();
    l.countdown->levelsTime = {20, 25, 30};
    l.Start();
    l.w.Frame();
    EXPECT_EQ(l.LogCount("\"clevel\" = 6 is outside levelsTime", /*errors=*/true), 1);
    EXPECT_NEAR(Timer1::levelTimer, 20.0f - kFrame, 1e-4f);
}

TEST_F(Timer1Test, DisplayCountsDownInGameTime) {
    Open(7); // 70 s
    l.w.RunFor(0.5f);
    EXPECT_EQ(l.timerText->text, "01:09");
    l.w.RunFor(10.0f);
    EXPECT_EQ(l.timerText->text, "00:59");
    Time::timeScale = 0.0f;
    l.w.RunFor(3.0f);
    EXPECT_EQ(l.timerText->text, "00:59") << "stands still at time scale 0";
    Time::timeScale = 1.0f;
}

TEST_F(Timer1Test, TimeOutStopsTheVehicleAndFailsTheLevelOnce) {
    Open(0);
    l.w.RunFor(30.0f - 4 * kFrame);
    l.controls->BikeAccelForward();
    EXPECT_GT(Timer1::levelTimer, 0.0f);
    EXPECT_FALSE(l.Active("/Explosion"));
    l.w.RunFor(4 * kFrame);

    EXPECT_EQ(Timer1::levelTimer, 0.0f);
    EXPECT_TRUE(l.Active("/Explosion"));
    EXPECT_EQ(l.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(l.body->isKinematic);
    EXPECT_FALSE(l.Active("/UI/TimerText"));
    EXPECT_FALSE(l.controls->accelPress) << "the throttle is released";
    EXPECT_FALSE(l.countdown->enabled());
    EXPECT_FALSE(l.countdown->once);
    l.w.RunFor(5.0f);
    EXPECT_TRUE(l.Active("/UI/PanelGamefail"));
    EXPECT_EQ(Failures(), 1) << "one failure sequence per countdown";
}

TEST_F(Timer1Test, AfterAReviveTheFullTimeCountsAndASecondTimeOutFailsAgain) {
    Open(0);
    l.w.RunFor(30.5f);
    l.w.RunFor(3.0f);
    ASSERT_EQ(Failures(), 1);
    l.controller->Revive();
    EXPECT_EQ(Timer1::levelTimer, 30.0f);
    EXPECT_TRUE(l.countdown->isActiveAndEnabled());
    EXPECT_TRUE(l.countdown->once);
    EXPECT_FALSE(l.countdown->over);
    EXPECT_TRUE(l.Active("/UI/TimerText"));
    EXPECT_FALSE(l.Active("/Explosion"));
    l.w.RunFor(29.5f);
    EXPECT_EQ(Failures(), 1);
    l.w.RunFor(3.5f);
    EXPECT_EQ(Failures(), 2);
    EXPECT_EQ(l.ads->Count("ShowInterstitialAd"), 1);
}

TEST_F(Timer1Test, FailureSequenceLeavesTheCountdownRunning) {
    // A fall into a dead end fails the level with time left; the countdown goes on and its
    // time-out fails the level a second time while the failure panel is shown.
    Open(0);
    l.w.RunFor(20.0f);
    l.controller->Gamefail();
    l.w.RunFor(5.0f);
    ASSERT_TRUE(l.Active("/UI/PanelGamefail"));
    EXPECT_NEAR(Timer1::levelTimer, 5.0f, 0.05f);
    l.w.RunFor(8.0f);
    EXPECT_EQ(Failures(), 2);
}

TEST_F(Timer1Test, ResetReArmsTheTimeOut) {
    Open(2); // 50 s
    l.w.RunFor(1.0f);
    l.countdown->once = false;
    l.countdown->over = true;
    Timer1::levelTimer = 4.0f;
    l.Find("/Explosion")->SetActive(true);
    l.Find("/UI/TimerText")->SetActive(false);
    l.countdown->SetEnabled(false);
    l.countdown->Reset_Timer();
    EXPECT_EQ(Timer1::levelTimer, 50.0f);
    EXPECT_TRUE(l.countdown->enabled());
    EXPECT_TRUE(l.Active("/UI/TimerText"));
    EXPECT_FALSE(l.Active("/Explosion"));
    EXPECT_TRUE(l.countdown->once);
    EXPECT_FALSE(l.countdown->over);
}

} // namespace
} // namespace rb::test
