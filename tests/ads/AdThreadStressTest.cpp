// The hand-over from the ad networks' worker threads to the main thread under load: thousands of
// load answers, events, rewards and app-state reports raised on the workers while frames run,
// with the workers free of the frames (as in the window) and the controller replaced halfway
// with answers still in flight. Run under ThreadSanitizer by .ci/run.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/AdController.h"
#include "app/App.h"
#include "host/sdk/AdSystem.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/store/MemoryPrefBackend.h"
#include "state/RunValues.h"

namespace rb::test {
namespace {

TEST(AdThreads, ThousandsOfWorkerCallbacksReachTheMainThreadWhileFramesRun) {
    ResetRunValues();
    Debug::SetEcho(false);
    AppOptions options;
    options.memoryStore = true;
    options.memoryData = std::make_shared<MemoryPrefData>();
    options.adsSynchronous = false;
    auto app = std::make_unique<App>(options);
    ads::AdSystem& system = app->ads();
    const std::size_t logStart = Debug::Dropped() + Debug::Lines().size();

    auto make = [&] {
        return app->runtime().activeScene().CreateObject("Ads")->AddComponent<AdController>();
    };
    AdController* ads = make();
    int requested = 0; // by the second controller, every one of which must be answered
    constexpr int kFrames = 2400;
    for (int f = 0; f < kFrames; ++f) {
        app->runtime().Frame(1.0f / 60.0f);
        if (f == kFrames / 2) {
            // Gone with answers in flight: they must find nobody, and a new controller starts over.
            Destroy(&ads->gameObject());
            app->runtime().Frame(1.0f / 60.0f);
            ads = make();
            continue;
        }
        if (!AdController::Instance) continue;
        ads->RequestAndLoadInterstitialAdRes();
        // A new request destroys the earlier view, whose answer then raises nothing: now and then.
        if (f % 50 == 0) ads->RequestRectBannerAd();
        if (f > kFrames / 2) ++requested;
        system.ads().NotifyAppState(f % 2 ? ads::AppState::Foreground : ads::AppState::Background);
        if (f % 8 == 0) {
            ads->ShowRewardedAd(6);
            ads->ShowInterstitialAd();
            system.screen().Finish();
        }
    }
    // Let everything in flight land.
    for (int i = 0; i < 10; ++i) {
        system.WaitIdle();
        app->runtime().Frame(1.0f / 60.0f);
    }

    int loaded = 0, rects = 0;
    const auto& lines = Debug::Lines();
    for (std::size_t i = logStart - Debug::Dropped(); i < lines.size(); ++i) {
        loaded += lines[i].text == "Interstitial ad loaded.";
        rects += lines[i].text == "Rect Banner ad loaded.";
    }
    EXPECT_GE(loaded, requested) << "every answer reached the main thread";
    EXPECT_GE(rects, 1);
    EXPECT_TRUE(ads->interstitialAdRes && ads->rectbannerView);
    EXPECT_EQ(AdController::Instance.get(), ads);
    app.reset();
    EXPECT_EQ(MainThread::QueuedCount(), 0u);
    ResetRunValues();
}

} // namespace
} // namespace rb::test
