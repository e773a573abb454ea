#pragma once
// The desktop's ads SDK: an ad client that asks its source (an ad server, the house ads, a
// script) for banners, interstitials, rewarded videos and app-open ads on its worker thread, and
// raises every callback and event there, as a real SDK does; the game hands them to the main
// thread through RunOnMainThread. Shown ads are put on the AdScreen, which the host draws.
//
// Handles: each keeps its state in a block shared with the worker's jobs. Destroy (and the
// handle's destructor) marks it destroyed under its lock, and events are raised under the same
// lock after checking, so once Destroy returns no event of that handle runs. Handlers run under
// that lock and must not call the handle back (they post instead).
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <string>

#include "host/sdk/AdNetwork.h"
#include "platform/sdk/AdsSdk.h"

namespace rb::ads {

class AdsSdkClient final : public IAdsSdk {
public:
    AdsSdkClient(IAdSource& source, AdScreen& screen);
    ~AdsSdkClient() override;

    void Initialize(std::function<void(const InitializationStatus&)> onComplete) override;
    std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                 AdPosition position) override;
    void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                          LoadCallback<InterstitialAd> onLoaded) override;
    void LoadRewarded(const std::string& unitId, const AdRequest& request,
                      LoadCallback<RewardedAd> onLoaded) override;
    void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation, const AdRequest& request,
                     LoadCallback<AppOpenAd> onLoaded) override;
    void SetAppStateListener(std::function<void(AppState)> listener) override;
    void RunOnMainThread(std::function<void()> work) override;
    std::chrono::system_clock::time_point Now() const override;

    // Host side, main thread.
    AdNetwork& network() { return network_; }
    // The app moved to the foreground or background; the listener hears it on the worker.
    void NotifyAppState(AppState state);
    // Moves this client's clock (app-open expiry) by that much.
    void MoveClock(std::chrono::seconds by) { clockOffset_ += by; }
    // The requests each load carried, last first cleared by the reader (tests).
    std::vector<AdRequest> TakeRequests();

private:
    template <class Ad>
    void LoadFullScreen(AdFormat format, const std::string& unitId, const AdRequest& request,
                        LoadCallback<Ad> onLoaded);

    AdNetwork network_;
    std::function<void(AppState)> appStateListener_;
    std::chrono::system_clock::duration clockOffset_{};
    std::vector<AdRequest> requests_;
};

} // namespace rb::ads
