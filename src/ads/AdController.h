#pragma once
// The single ad controller, reached through the class-wide `Instance`. Callers skip every call
// when `Instance` is empty, and no operation reports whether an ad was shown.
//
// It starts both ad networks (the ads SDK and the second network), owns the three banner
// placements (top, top-left, rectangle) and the full-screen ads (two interstitial slots, the
// rewarded video, the app-open ad) and hands a finished rewarded video to the screen that asked
// for it (GiveRewardsMine). Its scene object survives scene loads; a second controller made
// later removes its own object and touches nothing.
//
// Threads: ads-SDK callbacks may arrive on the SDK's threads. Handlers that only log run there;
// everything that loads, shows, hides, grants or changes state goes through the SDK's main-thread
// executor first, guarded by a weak handle so that nothing reaches a controller that is gone.
// Second-network callbacks arrive on the main thread.
//
// Sections of the implementation: AdController.cpp (life, start-up, requests, banners),
// FullScreenAds.cpp (interstitials, rewarded, app open, the second network), GiveRewardsMine.cpp.
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/SecondAdNetwork.h"

namespace rb {

class TypeRegistry;

class AdController : public Component,
                     public ads::IInitializationListener,
                     public ads::ILoadListener,
                     public ads::IShowListener {
public:
    AdController();
    ~AdController() override;

    static inline Ref<AdController> Instance;
    // Raised by DebugLog with each message of the second network, when it has listeners.
    using DebugEvent = void (*)(const std::string& msg);
    static inline std::vector<DebugEvent> OnDebugLog;
    static void ResetClassValues();

    // Settings, filled in on the scene object; what it leaves empty comes from the build's ad
    // settings (Sdks::placements) at start-up, the test-mode flag too unless ToggleTestMode set it.
    std::string TopBannerID, TopLeftBannerID, RectBannerID;
    std::string InterstitialID, InterstitialIDRes, RewardedID, AppOpenID;
    std::string GAME_ID;
    bool testMode = true;
    std::vector<Binding> OnAdOpeningEvent, OnAdClosedEvent;

    // The handles; a destroyed one may stay referred to (see the state tables in the .cpp).
    std::unique_ptr<ads::BannerView> bannerView, bannerViewTopLeft, rectbannerView;
    std::unique_ptr<ads::InterstitialAd> interstitialAd, interstitialAdRes;
    std::unique_ptr<ads::RewardedAd> rewardedAd;
    std::unique_ptr<ads::AppOpenAd> appOpenAd;
    const std::chrono::hours APPOPEN_TIMEOUT{4};
    std::chrono::system_clock::time_point appOpenExpireTime{};
    int rewardType = 0;

    static constexpr std::string_view VIDEO_PLACEMENT = "Interstitial_Android";
    static constexpr std::string_view REWARDED_VIDEO_PLACEMENT = "Rewarded_Android";
    // The one keyword of every ad request.
    static constexpr std::string_view kRequestKeyword = "motorbike-stunt-game";

    void Awake() override;
    void OnDestroy() override;

    // Banners. Virtual, with the full-screen operations screens call, so that tests can stand a
    // recording controller in.
    virtual void RequestBannerAd();
    virtual void ShowBannerAd();
    virtual void HideBannerAd();
    virtual void DestroyBannerAd();
    virtual void RequestBannerTopLeftAd();
    virtual void ShowBannerTopLeftAd();
    virtual void HideBannerTopLeftAd();
    virtual void DestroyBannerTopLeftAd();
    virtual void RequestRectBannerAd();
    virtual void ShowRectBannerAd();
    virtual void HideRectBannerAd();
    virtual void DestroyRectBannerAd();
    ads::AdRequest CreateAdRequest() const;
    void HandleInitCompleteAction(const ads::InitializationStatus& initstatus);
    void DebugLog(const std::string& msg);
    void OnGameIDFieldChanged(std::string newInput);
    void ToggleTestMode(bool isOn);

    // Full-screen ads.
    void RequestAndLoadInterstitialAd();
    void RequestAndLoadInterstitialAdRes();
    virtual void ShowInterstitialAd();
    void ShowInterstitialAdRes();
    void DestroyInterstitialAd();
    void DestroyInterstitialAdRes();
    void RequestAndLoadRewardedAd();
    virtual void ShowRewardedAd(int type);
    bool IsAppOpenAdAvailable() const;
    void RequestAndLoadAppOpenAd();
    void DestroyAppOpenAd();
    virtual void ShowAppOpenAd();
    void OnAppStateChanged(ads::AppState state);

    // The second network.
    void Initialize();
    void LoadFallbackInterstitial();
    void ShowFallbackInterstitial();
    void LoadFallbackRewardedAd();
    void ShowFallbackRewardedAd();
    void HideFallbackBanner();
    void OnInitializationComplete() override;
    void OnInitializationFailed(ads::InitializationError error, const std::string& message) override;
    void OnFallbackAdLoaded(const std::string& placementId) override;
    void OnFallbackAdFailedToLoad(const std::string& placementId, ads::LoadError error,
                                  const std::string& message) override;
    void OnFallbackShowFailure(const std::string& placementId, ads::ShowError error,
                               const std::string& message) override;
    void OnFallbackShowStart(const std::string& placementId) override;
    void OnFallbackShowClick(const std::string& placementId) override;
    void OnFallbackShowComplete(const std::string& placementId, ads::ShowCompletionState state) override;

    // Reward dispatch: grants `rewardType` to the screen that asked for it.
    void GiveRewardsMine();
    // No network had a video for the latest rewarded request: the screen that asked (by
    // `rewardType`, as for a grant) tells the player instead of staying silent.
    void NoRewardedVideo();

    // A full-screen ad of either network is on screen (from its show to its close or failure):
    // further show calls are refused rather than stacked.
    bool fullScreenShowing() const { return fullScreenShowing_; }

    // The init-complete work of start-up (main thread).
    void InitCompleteWork();

private:
    // The live SDKs, or null (a host without ad networks, a controller that removed itself).
    ads::IAdsSdk* Sdk() const { return live_ ? sdk_ : nullptr; }
    ads::ISecondAdNetwork* Second() const { return live_ ? second_ : nullptr; }
    // Runs `work` on the main thread if this controller still exists then. Any thread.
    void AttachInterstitialHandlers(ads::InterstitialAd& ad, bool reserve);
    void LoadInterstitialSlot(bool reserve);
    bool RefuseWhileShowing(std::string_view what) const;
    void FullScreenEnded();

    Ref<AdController> self_;
    ads::IAdsSdk* sdk_ = nullptr;
    ads::ISecondAdNetwork* second_ = nullptr;
    bool live_ = false; // this is the controller in Instance, with its networks started
    bool fullScreenShowing_ = false;
    bool testModeSet_ = false;
};

void RegisterAdTypes(TypeRegistry& registry);

} // namespace rb
