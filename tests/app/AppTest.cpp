// An application start begins from the engine's defaults, whatever the previous run left.
#include <gtest/gtest.h>

#include "app/App.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"

namespace rb {
namespace {

TEST(AppTest, StartsFromEngineDefaultsAndKeepsTheStoreAcrossARestart) {
    AppOptions options;
    options.memoryStore = true;
    auto store = std::make_shared<MemoryPrefData>();
    options.memoryData = store;
    {
        App first(options);
        AudioListener::volume = 0;
        Time::timeScale = 0;
        PrefStore::SetInt("coins", 150);
        first.runtime().Frame(1.0f / 60);
    }
    App second(options);
    EXPECT_FLOAT_EQ(AudioListener::volume, 1.0f);
    EXPECT_FLOAT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(PrefStore::GetInt("coins"), 150);
}

} // namespace
} // namespace rb

#include "platform/bike/BikeControl.h"
#include "platform/core/Input.h"

namespace rb {
namespace {

// The test ride, named by the build list and built in code, rides on the arrow keys.
TEST(AppTest, TheTestRideRidesOnTheArrowKeys) {
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    const int index = app.runtime().buildList().IndexOf("TestRide");
    ASSERT_GE(index, 0);
    ASSERT_EQ(app.runtime().LoadNow(index), "");
    auto* bike = GameObject::FindWithTag("Player");
    ASSERT_NE(bike, nullptr);
    const float z0 = bike->transform().position().z;
    Input::QueueKey(KeyCode::UpArrow, true);
    for (int i = 0; i < 180; ++i)
        app.runtime().Frame(1.0f / 60);
    EXPECT_GT(bike->GetComponent<BikeControl>()->speed, 20.0f);
    EXPECT_GT(bike->transform().position().z - z0, 10.0f);
}

} // namespace
} // namespace rb

#include "ads/AdController.h"
#include "host/sdk/AdScreen.h"
#include "host/sdk/AdSystem.h"
#include "level/LevelController.h"
#include "platform/ui/UiSystem.h"

namespace rb {
namespace {

// A run started straight at a level (--scene 1) finds the ad controller there as it would coming
// from the menu: the level's revive button shows a rewarded video instead of doing nothing. A
// start at the menu makes only the menu's own, and a build without run objects (the stage
// family) none.
TEST(AppTest, AStartAtALevelMakesTheRunObjectsTheFirstSceneWouldHave) {
    {
        AppOptions options;
        options.memoryStore = true;
        App app(options);
        ASSERT_EQ(app.StartAt(app.runtime().buildList().IndexOf("SkyLevel")), "");
        ASSERT_TRUE(AdController::Instance);
        EXPECT_EQ(&AdController::Instance->gameObject().scene(), &app.runtime().survivors());
        const auto run = [&](float seconds) {
            for (float t = 0; t < seconds; t += 1.0f / 60)
                app.runtime().Frame(1.0f / 60);
        };
        run(1.0f);
        auto* level = app.runtime().FindPath("/GameManager")->GetComponent<LevelController>();
        level->Gamefail();
        run(3.0f);
        ASSERT_TRUE(app.ads().screen().busy()) << "the end-of-level interstitial";
        app.ads().screen().Close();
        run(0.4f); // the game stood still under the ad: the panel comes 0.3 s after the close
        GameObject* revive = app.runtime().FindPath("/Canvas/PanelGamefail/Revive");
        ASSERT_NE(revive, nullptr);
        ASSERT_TRUE(app.ui().Click(*revive));
        run(0.2f);
        ASSERT_NE(app.ads().screen().card(), nullptr) << "the revive asked for a video";
        EXPECT_EQ(app.ads().screen().card()->format, ads::AdFormat::Rewarded);
    }
    {
        AppOptions options;
        options.memoryStore = true;
        App app(options);
        ASSERT_EQ(app.StartAt(0), "");
        app.runtime().Frame(1.0f / 60);
        int controllers = 0;
        app.runtime().ForEachObject(
            [&](GameObject& o) { controllers += o.GetComponent<AdController>() ? 1 : 0; });
        EXPECT_EQ(controllers, 1);
    }
    {
        AppOptions options;
        options.memoryStore = true;
        ASSERT_EQ(BuildListOf("stage", options.buildList), "");
        App app(options);
        ASSERT_EQ(app.StartAt(app.runtime().buildList().IndexOf("Stage_1")), "");
        EXPECT_FALSE(AdController::Instance);
    }
}

} // namespace
} // namespace rb
