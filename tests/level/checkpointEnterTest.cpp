// Checkpoints: the one entered last is the revive point; the class-wide flag, the sound and the
// marker; other bodies change nothing.
#include <gtest/gtest.h>

#include "level/LevelScene.h"
#include "platform/audio/AudioSource.h"

namespace rb::test {
namespace {

class CheckpointTwins : public ::testing::TestWithParam<ModeCase> {
protected:
    const ModeCase& m = GetParam();
};
INSTANTIATE_TEST_SUITE_P(Twins, CheckpointTwins, ::testing::ValuesIn(kBothModes), ModeName);

TEST_P(CheckpointTwins, TheCheckpointEnteredLastIsTheRevivePoint) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    checkpointEnter* a = l.Checkpoint(0, 'A');
    checkpointEnter* b = l.Checkpoint(0, 'B');
    ASSERT_TRUE(a && b);
    EXPECT_FALSE(checkpointEnter::checkpointTriger);

    const struct {
        checkpointEnter* entered;
        checkpointEnter* revivePoint;
    } rides[] = {
        {a, a}, // the first one
        {b, b}, // further along
        {a, a}, // back through the first: it is the revive point again
    };
    for (const auto& r : rides) {
        r.entered->OnTriggerEnter(*l.vehicle);
        EXPECT_TRUE(checkpointEnter::checkpointTriger);
        EXPECT_EQ(l.controller->checkpointPos.get(), &r.revivePoint->gameObject());
        EXPECT_FALSE(r.entered->transform().GetChild(0)->gameObject().activeSelf()) << "marker hidden";
        EXPECT_TRUE(r.entered->GetComponent<AudioSource>()->enabled()) << "its sound on";
    }

    // The revive puts the vehicle back at A.
    l.controller->Gamefail();
    l.w.RunFor(2.5f);
    l.controller->Revive();
    const Vector3 p = l.vehicle->transform().position();
    const Vector3 at = a->transform().position();
    EXPECT_NEAR(p.x, at.x, 1e-4f);
    EXPECT_NEAR(p.z, at.z, 1e-4f);
}

TEST_P(CheckpointTwins, OtherBodiesChangeNothing) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    checkpointEnter* a = l.Checkpoint(0, 'A');
    a->OnTriggerEnter(*l.Stranger());
    EXPECT_FALSE(checkpointEnter::checkpointTriger);
    EXPECT_EQ(l.controller->checkpointPos.get(), nullptr);
    EXPECT_TRUE(a->transform().GetChild(0)->gameObject().activeSelf());
    EXPECT_FALSE(a->GetComponent<AudioSource>()->enabled());
}

TEST(CheckpointTest, RidingThroughTheVolumeIsAnEntry) {
    LevelScene l(Mode::Water);
    l.Load();
    l.Start();
    l.vehicle->transform().SetPosition({0, 0.2f, 80});
    l.w.RunFor(0.1f);
    EXPECT_TRUE(checkpointEnter::checkpointTriger);
    EXPECT_EQ(l.controller->checkpointPos.get(), &l.Checkpoint(0, 'B')->gameObject());
}

} // namespace
} // namespace rb::test
