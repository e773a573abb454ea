#pragma once
// The ads SDK, as the game's ad controller sees it: start-up, banner views, interstitial,
// rewarded and app-open ads, ad requests, app foreground/background notifications and the
// main-thread executor. Hosts install an implementation (host/sdk); with none installed the ad
// controller starts no network.
//
// Threads: an implementation may raise every callback and event below on a thread of its own.
// Handlers must not call back into the SDK synchronously: they hand such work to the main thread
// through RunOnMainThread. Calls into the SDK are made on the main thread.
//
// Handles: the caller owns what Create/Load hand over. Destroy() ends a handle's events and ad
// (it cannot be shown any more), but the object stays until its owner drops it, so a field may
// go on referring to a destroyed handle.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rb::ads {

// Every load carries one; built fresh for every load.
struct AdRequest {
    std::vector<std::string> keywords;
};

class AdRequestBuilder {
public:
    AdRequestBuilder& AddKeyword(std::string keyword) {
        request_.keywords.push_back(std::move(keyword));
        return *this;
    }
    AdRequest Build() const { return request_; }

private:
    AdRequest request_;
};

struct AdError {
    std::string message;
    const std::string& GetMessage() const { return message; }
};

// A paid event: the currency code and the value in micros of that currency.
struct AdValue {
    std::string currencyCode;
    int64_t value = 0;
};

struct Reward {
    std::string type;
    double amount = 0;
};

enum class AdFormat { Banner, Interstitial, Rewarded, AppOpen };
std::string_view FormatName(AdFormat format); // "banner", "interstitial", "rewarded", "appopen"

// The standard sizes, in density-independent pixels.
struct AdSize {
    int width = 0, height = 0;
    static constexpr AdSize Banner() { return {320, 50}; }
    static constexpr AdSize MediumRectangle() { return {300, 250}; }
    friend bool operator==(const AdSize&, const AdSize&) = default;
};

enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };
std::string_view PositionName(AdPosition position); // "top", "topLeft", ...

enum class AppState { Background = 0, Foreground = 1 };
std::string_view AppStateName(AppState state); // "Background", "Foreground"

enum class ScreenOrientation { Portrait, Landscape };

// What start-up reports; the game does not inspect it.
struct InitializationStatus {
    bool ready = true;
};

// Events of the full-screen formats. Set them before showing; they fire on any thread.
struct FullScreenEvents {
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdError&)> OnAdFullScreenContentFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void(const AdValue&)> OnAdPaid;
};

class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    FullScreenEvents events;
    // A loaded ad that has not been shown or destroyed yet.
    virtual bool CanShowAd() const = 0;
    virtual void Destroy() = 0;
};

class InterstitialAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class AppOpenAd : public FullScreenAd {
public:
    virtual void Show() = 0;
};

class RewardedAd : public FullScreenAd {
public:
    // `onEarned` fires when the user has watched enough to earn the reward, possibly while the
    // ad is still on screen.
    virtual void Show(std::function<void(const Reward&)> onEarned) = 0;
};

struct BannerEvents {
    std::function<void()> OnBannerAdLoaded;
    std::function<void(const AdError&)> OnBannerAdLoadFailed;
    std::function<void()> OnAdImpressionRecorded;
    std::function<void()> OnAdClicked;
    std::function<void()> OnAdFullScreenContentOpened;
    std::function<void()> OnAdFullScreenContentClosed;
    std::function<void(const AdValue&)> OnAdPaid;
};

// A banner placement's view. Loaded content is displayed unless the view is hidden; a hidden
// view stays hidden when its content arrives.
class BannerView {
public:
    virtual ~BannerView() = default;
    BannerEvents events;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Destroy() = 0;
};

// A load callback receives the ad, or null and the error (null too when there was simply no ad).
template <class Ad>
using LoadCallback = std::function<void(std::unique_ptr<Ad> ad, const AdError* error)>;

class IAdsSdk {
public:
    virtual ~IAdsSdk() = default;
    virtual void Initialize(std::function<void(const InitializationStatus&)> onComplete) = 0;
    virtual std::unique_ptr<BannerView> CreateBannerView(const std::string& unitId, AdSize size,
                                                         AdPosition position) = 0;
    virtual void LoadInterstitial(const std::string& unitId, const AdRequest& request,
                                  LoadCallback<InterstitialAd> onLoaded) = 0;
    virtual void LoadRewarded(const std::string& unitId, const AdRequest& request,
                              LoadCallback<RewardedAd> onLoaded) = 0;
    virtual void LoadAppOpen(const std::string& unitId, ScreenOrientation orientation,
                             const AdRequest& request, LoadCallback<AppOpenAd> onLoaded) = 0;
    // App moves between foreground and background; one listener, replaced by the next call.
    virtual void SetAppStateListener(std::function<void(AppState)> listener) = 0;
    // Runs `work` on the main thread at the start of the next frame. Any thread.
    virtual void RunOnMainThread(std::function<void()> work) = 0;
    // The local clock the SDK's expiry rules use.
    virtual std::chrono::system_clock::time_point Now() const = 0;
};

} // namespace rb::ads
