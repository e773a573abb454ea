// Time pickups: 5 s more for every entry of the vehicle until the pickup goes, 1.1 s after the
// first entry; other bodies take nothing.
#include <gtest/gtest.h>

#include "level/LevelScene.h"

namespace rb::test {
namespace {

constexpr float kFrame = World::kDt;

class TimerSetTest : public ::testing::Test {
protected:
    LevelScene l{Mode::Water};
    void SetUp() override {
        l.Load();
        l.Start();
        l.w.Frame(); // the countdown's first frame: it has taken the level's time
    }
};

TEST_F(TimerSetTest, AddsFiveSecondsAndShowsItsNotice) {
    Timer1::levelTimer = 3.2f;
    l.pickup()->OnTriggerEnter(*l.vehicle);
    EXPECT_FLOAT_EQ(Timer1::levelTimer, 8.2f);
    EXPECT_TRUE(l.Active("/UI/PickupNotice"));
    EXPECT_FALSE(l.Active("/Courses/Course0/Pickup/Model"));
    EXPECT_EQ(l.LogCount("timer 8.2"), 1);
    l.w.Frame();
    EXPECT_EQ(l.timerText->text, "00:08");
    l.w.RunFor(1.1f - 2 * kFrame);
    EXPECT_TRUE(l.Active("/UI/PickupNotice"));
    EXPECT_TRUE(l.Active("/Courses/Course0/Pickup"));
    l.w.RunFor(2 * kFrame);
    EXPECT_FALSE(l.Active("/UI/PickupNotice"));
    EXPECT_FALSE(l.Active("/Courses/Course0/Pickup")) << "gone with the notice";
}

TEST_F(TimerSetTest, TwoEntriesWithinItsTimeAddTen) {
    Timer1::levelTimer = 20.0f;
    TimerSet* pickup = l.pickup();
    pickup->OnTriggerEnter(*l.vehicle);
    l.w.RunFor(0.5f);
    pickup->OnTriggerEnter(*l.vehicle);
    EXPECT_NEAR(Timer1::levelTimer, 30.0f - 0.5f, 0.02f);
    l.w.RunFor(0.65f);
    EXPECT_FALSE(l.Active("/Courses/Course0/Pickup")) << "1.1 s after the first entry";
    EXPECT_FALSE(l.Active("/UI/PickupNotice"));
    // Gone: riding through the place again meets nothing.
    const float left = Timer1::levelTimer;
    l.vehicle->transform().SetPosition({0, 0.2f, 100});
    l.w.RunFor(0.2f);
    EXPECT_NEAR(Timer1::levelTimer, left - 0.2f, 0.02f);
}

TEST_F(TimerSetTest, RidingThroughItIsAnEntry) {
    Timer1::levelTimer = 20.0f;
    l.vehicle->transform().SetPosition({0, 0.2f, 100});
    l.w.RunFor(0.1f);
    EXPECT_NEAR(Timer1::levelTimer, 25.0f - 0.1f, 0.02f);
}

TEST_F(TimerSetTest, OtherBodiesTakeNothing) {
    Timer1::levelTimer = 20.0f;
    l.pickup()->OnTriggerEnter(*l.Stranger());
    EXPECT_EQ(Timer1::levelTimer, 20.0f);
    EXPECT_FALSE(l.Active("/UI/PickupNotice"));
    EXPECT_TRUE(l.Active("/Courses/Course0/Pickup/Model"));
    l.w.RunFor(1.5f);
    EXPECT_TRUE(l.Active("/Courses/Course0/Pickup"));
}

} // namespace
} // namespace rb::test
