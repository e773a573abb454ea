// The second countdown, Timer: the same table and display, its own class-wide time, the clamp at
// zero before the display, and the vehicle's controller switched off at the time-out and on again
// by the reset.
#include <gtest/gtest.h>

#include "level/LevelScene.h"
#include "level/Timer.h"
#include "state/Keys.h"

namespace rb::test {
namespace {

class TimerTest : public ::testing::Test {
protected:
    LevelScene l{Mode::Sky};
    Timer* timer = nullptr;
    void SetUp() override {
        PrefStore::SetInt(keys::clevel, 1); // 40 s: the table is indexed by the Water level
        l.Load();
        l.Start();
        timer = l.vehicle->AddComponent<Timer>();
        timer->manager = l.controller;
        timer->gameTimerText = l.timerText;
        l.w.Frame();
    }
};

TEST_F(TimerTest, CountsItsOwnTimeDownBesideTimer1s) {
    EXPECT_NEAR(Timer::levelTimer, 40.0f - World::kDt, 1e-4f);
    EXPECT_EQ(timer->gameTimer, 30.0f);
    l.w.RunFor(1.0f);
    EXPECT_EQ(l.timerText->text, "00:38");
    // A time pickup adds to Timer1's time only.
    const float before = Timer::levelTimer;
    l.pickup()->OnTriggerEnter(*l.vehicle);
    EXPECT_EQ(Timer::levelTimer, before);
    EXPECT_EQ(Timer1::levelTimer, 5.0f);
}

TEST_F(TimerTest, TimeOutFailsTheLevelAndSwitchesTheBikeOff) {
    Timer::levelTimer = 0.5f;
    l.w.RunFor(0.5f + 2 * World::kDt);
    EXPECT_TRUE(timer->over);
    EXPECT_EQ(Timer::levelTimer, 0.0f) << "clamped before the display";
    EXPECT_EQ(l.timerText->text, "00:00");
    EXPECT_FALSE(l.Active("/UI/TimerText"));
    EXPECT_EQ(l.body->constraints, RigidbodyConstraints::FreezeAll);
    EXPECT_TRUE(l.body->isKinematic);
    EXPECT_FALSE(timer->enabled());
    EXPECT_FALSE(l.bikeControl->enabled());
    EXPECT_FALSE(timer->once);
    l.w.RunFor(3.0f);
    EXPECT_TRUE(l.Active("/UI/PanelGamefail")) << "the time-out called Gamefail on its manager";

    Transform* third = l.vehicle->transform().GetChild(2);
    ASSERT_NE(third, nullptr);
    timer->Reset_Timer();
    EXPECT_EQ(Timer::levelTimer, 40.0f);
    EXPECT_TRUE(timer->enabled());
    EXPECT_TRUE(l.Active("/UI/TimerText"));
    EXPECT_FALSE(third->gameObject().activeSelf()) << "its third child is hidden";
    EXPECT_TRUE(timer->once);
    EXPECT_FALSE(timer->over);
    EXPECT_TRUE(l.bikeControl->enabled());
    EXPECT_EQ(l.body->constraints, RigidbodyConstraints::None) << "the time-out's freeze ends";
}

TEST_F(TimerTest, ManagerWithoutTheOperationIsAnErrorNotACrash) {
    // A manager of the wrong kind in a scene file reads as empty; a component whose type lacks
    // the operation is logged.
    timer->manager = nullptr;
    Timer::levelTimer = 0.1f;
    l.w.RunFor(0.2f);
    EXPECT_FALSE(timer->enabled());
    l.w.RunFor(3.0f);
    EXPECT_FALSE(l.Active("/UI/PanelGamefail"));
}

} // namespace
} // namespace rb::test
