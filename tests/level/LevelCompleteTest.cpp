// The finish volume: only the vehicle counts; the vehicle stops 0.4 s after the entry and the
// level completes 5 s later; in Water mode the countdown stops at the entry.
#include <gtest/gtest.h>

#include "level/LevelScene.h"

namespace rb::test {
namespace {

// The tests bracket a delay with this step: run to one frame before it and see nothing, then run
// two frames more and see the change.
constexpr float kFrame = World::kDt;

class LevelCompleteTwins : public ::testing::TestWithParam<ModeCase> {
protected:
    const ModeCase& m = GetParam();
};
INSTANTIATE_TEST_SUITE_P(Twins, LevelCompleteTwins, ::testing::ValuesIn(kBothModes), ModeName);

TEST_P(LevelCompleteTwins, StopsTheVehicleThenCompletesTheLevel) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    LevelComplete* fin = l.finish();
    ASSERT_NE(fin, nullptr);

    // The entry is reported by a direct call, so its time is exact and does not depend on a
    // physics step.
    fin->OnTriggerEnter(*l.vehicle);
    EXPECT_TRUE(l.Active("/Courses/Course0/Finish/Effect"));
    EXPECT_FALSE(l.Active("/ManCamera"));
    if (l.water()) {
        EXPECT_FALSE(l.countdown->enabled());
    }
    l.w.RunFor(0.4f - kFrame);
    EXPECT_FALSE(l.body->isKinematic);
    l.w.RunFor(2 * kFrame);
    EXPECT_TRUE(l.body->isKinematic) << "stopped 0.4 s after the entry";
    // 5 s more, then the completion's own 2 s: 7.4 s from the entry to the result.
    l.w.RunFor(5.0f + 2.0f - 3 * kFrame);
    EXPECT_FALSE(l.Active("/UI/PanelGameCompleat"));
    // The runs add up as 0.4 - 1 frame, + 2 frames, + 7 - 3 frames, which is two frames short of
    // 7.4 s; these last two reach it.
    l.w.RunFor(2 * kFrame);
    EXPECT_TRUE(l.Active("/UI/PanelGameCompleat"));
    EXPECT_EQ(l.analytics.Events().back(), std::string(m.prefix) + "LevelComplete_0");
}

TEST(LevelCompleteTest, WaterCountdownDisplayStopsAtTheEntry) {
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    l.w.RunFor(2.0f);
    l.finish()->OnTriggerEnter(*l.vehicle);
    const std::string shown = l.timerText->text;
    const float left = Timer1::levelTimer;
    l.w.RunFor(4.0f);
    EXPECT_EQ(l.timerText->text, shown);
    // The exact comparison is meant: not one frame's time may be taken off after the entry. The 4
    // s end before the completion at 7.4 s, so the stop is the entry's doing.
    EXPECT_EQ(Timer1::levelTimer, left);
}

TEST_P(LevelCompleteTwins, OtherBodiesChangeNothing) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    l.finish()->OnTriggerEnter(*l.Stranger());
    EXPECT_FALSE(l.Active("/Courses/Course0/Finish/Effect"));
    EXPECT_TRUE(l.Active("/ManCamera"));
    // 8 s is longer than the 7.4 s from an entry to the result, so a sequence started by mistake
    // would show by now.
    l.w.RunFor(8.0f);
    EXPECT_FALSE(l.Active("/UI/PanelGameCompleat"));
    EXPECT_FALSE(l.Stranger()->GetComponent<Rigidbody>()->isKinematic);
}

TEST_P(LevelCompleteTwins, AWreckCrossingTheLineAfterAFailureFinishesNothing) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    const int coins = PrefStore::GetInt("coins");
    l.controller->Gamefail();
    // After 0.5 s the failure sequence is still in its first second and no panel is up, so the
    // finish must refuse the wreck because of the reported failure and not because of what is on
    // the screen.
    l.w.RunFor(0.5f);
    l.finish()->OnTriggerEnter(*l.vehicle);
    l.w.RunFor(8.0f);
    EXPECT_TRUE(l.Active("/UI/PanelGamefail"));
    EXPECT_FALSE(l.Active("/UI/PanelGameCompleat"));
    EXPECT_FALSE(l.Active("/Courses/Course0/Finish/Effect"));
    EXPECT_EQ(PrefStore::GetInt("coins"), coins);
}

TEST(LevelCompleteTest, RidingIntoTheVolumeIsAnEntry) {
    LevelScene l(Mode::Sky);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    // Put the vehicle inside the finish volume; the next physics step reports it.
    l.vehicle->transform().SetPosition({0, 0.2f, 150});
    l.w.RunFor(0.1f);
    EXPECT_TRUE(l.Active("/Courses/Course0/Finish/Effect"));
    // With the 0.1 s above this makes 7.6 s, just past the 7.4 s of the whole sequence. Level 0
    // pays 50 on top of the 100 coins at the start; a second completion would make it 200.
    l.w.RunFor(7.5f);
    EXPECT_TRUE(l.Active("/UI/PanelGameCompleat"));
    EXPECT_EQ(PrefStore::GetInt("coins"), 150) << "one entry, one completion";
}

} // namespace
} // namespace rb::test
