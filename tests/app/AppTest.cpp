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
