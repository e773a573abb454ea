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
