// The vehicle spawn: the stored vehicle chosen at creation, before anything of the scene starts;
// the hand-over to play after 0.5 s (Sky) or 0.6 s (Water); the start of the ride.
#include <gtest/gtest.h>

#include "garage/GarageManager.h"
#include "level/LevelScene.h"
#include "platform/core/Debug.h"
#include "platform/render/MeshRenderer.h"
#include "state/Keys.h"
#include "state/RunValues.h"

namespace rb::test {
namespace {

constexpr float kFrame = World::kDt;

class CarManagerTwins : public ::testing::TestWithParam<ModeCase> {
protected:
    const ModeCase& m = GetParam();
};
INSTANTIATE_TEST_SUITE_P(Twins, CarManagerTwins, ::testing::ValuesIn(kBothModes), ModeName);

TEST_P(CarManagerTwins, ActivatesOnlyTheStoredVehicleBeforeAnythingStarts) {
    LevelScene l(m.mode);
    PrefStore::SetInt(keys::SelectedCar, 3);
    l.Load(); // creation only: no Start has run yet
    ASSERT_EQ(l.spawn->selected(), 3);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(l.vehicles[static_cast<std::size_t>(i)]->activeInHierarchy(), i == 3) << "vehicle " << i;
    EXPECT_TRUE(l.Find("/Vehicles")->activeSelf());
    EXPECT_EQ(l.rideCamera->a, 3);
    EXPECT_EQ(l.rideCamera->b, 3);
    // The touch controls, created after the spawn, already found it.
    EXPECT_EQ(l.controls->target.get(), l.vehicles[3]);
    l.Start();
    EXPECT_EQ(l.controller->NewTarget.get(), l.vehicles[3]);
    EXPECT_EQ(l.rideCamera->target(), l.vehicles[3]) << "the camera follows it";
}

// The bike ridden wears the paint the garage gave it in this run; the others keep their own.
TEST_P(CarManagerTwins, TheStoredVehicleWearsItsGaragePaint) {
    LevelScene l(m.mode);
    PrefStore::SetInt(keys::SelectedCar, 2);
    GarageManager::paints[2] = Color::red();
    GarageManager::paints[1] = Color::green();
    l.Load();
    auto paint = [&](int v) {
        Transform* frame = l.vehicles[static_cast<std::size_t>(v)]->transform().Find("Frame");
        return frame ? frame->gameObject().GetComponent<MeshRenderer>()->material.color : Color::clear();
    };
    const Color own = paint(3);
    EXPECT_EQ(paint(2), Color::red());
    EXPECT_EQ(paint(1), own) << "not ridden: not painted";
    EXPECT_EQ(paint(0), own);
    ResetRunValues();
}

TEST_P(CarManagerTwins, AbsentSelectionIsTheFirstVehicle) {
    LevelScene l(m.mode);
    l.Load();
    EXPECT_EQ(l.spawn->selected(), 0);
    EXPECT_TRUE(l.vehicles[0]->activeInHierarchy());
    EXPECT_EQ(l.LogCount("SelectedCar", /*errors=*/true), 0);
}

TEST_P(CarManagerTwins, StoredVehicleOutsideTheListIsTheFirstWithAnError) {
    for (int stored : {4, 6, -1, 2147483647}) {
        LevelScene l(m.mode);
        PrefStore::SetInt(keys::SelectedCar, stored);
        l.Load();
        l.Start();
        const std::string named = "\"SelectedCar\" = " + std::to_string(stored);
        EXPECT_EQ(l.LogCount(named, /*errors=*/true), 1) << named;
        EXPECT_EQ(l.spawn->selected(), 0) << named;
        EXPECT_TRUE(l.vehicles[0]->activeInHierarchy()) << named;
        EXPECT_EQ(l.rideCamera->a, 0) << named;
        EXPECT_EQ(l.controller->NewTarget.get(), l.vehicles[0]) << named;
    }
}

TEST_P(CarManagerTwins, HandsOverToPlayAfterItsDelay) {
    LevelScene l(m.mode);
    PrefStore::SetInt(keys::SelectedCar, 1);
    l.Load();
    l.Start();
    const float delay = l.water() ? 0.6f : 0.5f;
    l.w.RunFor(delay - 2 * kFrame);
    EXPECT_TRUE(l.Active("/UI/LoadongPanel"));
    // Water's controller switched the level camera on when it opened the level; Sky waits.
    EXPECT_EQ(l.Active("/ManCamera"), l.water());
    l.w.RunFor(2 * kFrame);
    EXPECT_FALSE(l.Active("/UI/LoadongPanel"));
    EXPECT_TRUE(l.Active("/ManCamera"));
    EXPECT_TRUE(l.vehicle->activeSelf());
    const Vector3 p = l.vehicle->transform().localPosition();
    if (l.water()) {
        // Left at "startPos", where the controller put it.
        EXPECT_NEAR(p.x, 2.0f, 0.05f);
        EXPECT_NEAR(p.z, -3.0f, 0.05f);
    } else {
        // At the local position of the start point, which started it 5 m further on.
        EXPECT_NEAR(p.x, 0.0f, 1e-4f);
        EXPECT_NEAR(p.z, 5.0f, 1e-4f);
    }
}

TEST_P(CarManagerTwins, StartGameStartsTheRideThroughTheController) {
    LevelScene l(m.mode);
    l.Load();
    l.Start();
    l.w.RunFor(1.0f);
    // As the intro leaves them.
    l.Find("/UI/PanelGamePlay")->SetActive(false);
    l.Find("/ManCamera")->SetActive(false);
    l.body->isKinematic = true;
    if (l.countdown) l.countdown->SetEnabled(false);
    const std::size_t logged = Debug::Lines().size();

    l.spawn->StartGame();
    EXPECT_TRUE(l.Active("/UI/PanelGamePlay"));
    EXPECT_TRUE(l.Active("/ManCamera"));
    EXPECT_FALSE(l.body->isKinematic);
    if (l.water()) {
        EXPECT_TRUE(l.countdown->enabled());
    } else {
        EXPECT_EQ(l.vehicle->GetComponent<Timer1>(), nullptr) << "Sky vehicles carry no countdown";
    }
    ASSERT_GT(Debug::Lines().size(), logged);
    EXPECT_EQ(Debug::Lines().back().text.front(), '(') << "the vehicle's local position";
}

TEST(CarManagerTest, LeavingBeforeTheHandOverCancelsIt) {
    LevelScene l(Mode::Sky);
    l.Load();
    l.Start();
    l.controller->clickReset();
    l.w.Frame();
    l.Refresh();
    l.Start();
    // Only the new scene's hand-over runs, at its own time.
    l.w.RunFor(0.3f);
    EXPECT_TRUE(l.Active("/UI/LoadongPanel"));
    l.w.RunFor(0.3f);
    EXPECT_FALSE(l.Active("/UI/LoadongPanel"));
    EXPECT_EQ(l.LogCount("", /*errors=*/true), 0);
}

} // namespace
} // namespace rb::test
