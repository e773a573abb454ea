/*
 * Keeps one ad controller in charge across scene loads, starts the ads SDK and runs the life of
 * three banners. Awake fills in the settings and starts the SDK; its completion callback posts
 * InitCompleteWork through the weak handle self_, and that requests every placement and then hides
 * the banners until something shows them. Each banner request replaces its view, attaches log
 * handlers and loads. The closed handlers of two banners post a new request the same way, so views
 * are replaced by posted work and not inside an SDK callback. OnDestroy undoes this only for the
 * controller that went live.
 */
#include "ads/AdController.h"

// Sections:
//   1. life: start-up, the second controller, teardown
//   2. requests, init-complete work, the second network's debug log, settings
//   3. the three banners

#include "ads/AdThreads.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/sdk/Sdks.h"
#include "services/remoteConfigScript.h"

namespace rb {

using namespace ads;

AdController::AdController() = default;
AdController::~AdController() = default;

// Instance outlives any single controller. While it is set, the next Awake takes itself for a
// duplicate and destroys its object, so a fresh start needs it emptied first.
void AdController::ResetClassValues() {
    Instance.reset();
    OnDebugLog.clear();
}

// ---------------------------------------------------------------------------------------------
// 1. Life

void AdController::Awake() {
    if (Instance) {
        // The scene that carries the controller was loaded again: the first one stays in charge.
        Destroy(&gameObject());
        // Leaves before live_ is set, so the duplicate's OnDestroy returns at once and cannot tear
        // down the first controller's ads or listener.
        return;
    }
    Instance = this;
    DontDestroyOnLoad(&gameObject());
    self_ = this;
    // Placements only fill gaps: an ID that already has a value keeps it. With TopBannerID set to
    // "a" and RectBannerID empty, only RectBannerID takes the placement's value.
    if (const AdPlacements* p = Sdks::placements) {
        for (auto [field, setting] : {std::pair{&TopBannerID, &p->TopBannerID},
                                      {&TopLeftBannerID, &p->TopLeftBannerID},
                                      {&RectBannerID, &p->RectBannerID},
                                      {&InterstitialID, &p->InterstitialID},
                                      {&InterstitialIDRes, &p->InterstitialIDRes},
                                      {&RewardedID, &p->RewardedID},
                                      {&AppOpenID, &p->AppOpenID},
                                      {&GAME_ID, &p->GAME_ID}})
            if (field->empty()) *field = *setting;
        // A choice made through ToggleTestMode before this point wins over the placement's
        // setting.
        if (!testModeSet_) testMode = p->testMode;
    }
    sdk_ = Sdks::ads;
    second_ = Sdks::second;
    live_ = true;
    if (IAdsSdk* sdk = Sdk()) {
        const Ref<AdController> self = self_;
        // Raised on the SDK's thread, where only the weak handle may be held.
        sdk->Initialize([self](const InitializationStatus& status) { InitComplete(self, status); });
    } else {
        Debug::LogError("ads: no ads SDK installed, banners and full-screen ads stay off");
    }
    // Reached with or without an ads SDK, and nothing here waits for the completion callback.
    Initialize();
}

void AdController::OnDestroy() {
    if (!live_) return;
    // Nothing the networks raise from here on reaches this controller: destroyed handles raise no
    // events, pending loads find the weak handle empty, and the second network forgets us.
    for (auto* banner : {bannerView.get(), bannerViewTopLeft.get(), rectbannerView.get()})
        if (banner) banner->Destroy();
    // The list names the base type so that all four full-screen ads convert to one pointer type
    // and share the loop.
    for (FullScreenAd* ad : std::initializer_list<FullScreenAd*>{
             interstitialAd.get(), interstitialAdRes.get(), rewardedAd.get(), appOpenAd.get()})
        if (ad) ad->Destroy();
    if (IAdsSdk* sdk = Sdk()) sdk->SetAppStateListener(nullptr);
    if (ISecondAdNetwork* second = Second()) second->Forget(this);
    // A second call then stops at the check on top.
    live_ = false;
}

// ---------------------------------------------------------------------------------------------
// 2. Requests and start-up

AdRequest AdController::CreateAdRequest() const {
    return AdRequestBuilder().AddKeyword(std::string(kRequestKeyword)).Build();
}

void AdController::HandleInitCompleteAction(const InitializationStatus& initstatus) {
    InitComplete(self_, initstatus);
}

void InitComplete(const Ref<AdController>& self, const InitializationStatus& initstatus) {
    // Whatever the status says, the requests go out.
    (void)initstatus;
    // Only posts, because this may run on the SDK's thread while the requests change the
    // controller's views. The log line after it marks the end of SDK start-up, not that any
    // request has gone out.
    PostTo(self, [](AdController& c) { c.InitCompleteWork(); });
    Debug::Log("Initialization complete.");
}

// Requests come before hides because a hide does nothing while its view does not exist yet.
void AdController::InitCompleteWork() {
    RequestBannerAd();
    RequestBannerTopLeftAd();
    RequestRectBannerAd();
    RequestAndLoadInterstitialAd();
    RequestAndLoadInterstitialAdRes();
    RequestAndLoadRewardedAd();
    RequestAndLoadAppOpenAd();
    HideBannerAd();
    HideBannerTopLeftAd();
    HideRectBannerAd();
    if (IAdsSdk* sdk = Sdk()) {
        const Ref<AdController> self = self_;
        sdk->SetAppStateListener([self](AppState state) { AppStateChanged(self, state); });
    }
}

void AdController::DebugLog(const std::string& msg) {
    for (DebugEvent listener : OnDebugLog)
        if (listener) listener(msg);
    Debug::Log(msg);
}

// Called before Awake, a non-empty value survives the placement fill; an empty one is replaced by
// it.
void AdController::OnGameIDFieldChanged(std::string newInput) {
    GAME_ID = std::move(newInput);
}

// The flag records that a choice was made, even the choice of false: ToggleTestMode(false) before
// Awake keeps test mode off although the placement says true.
void AdController::ToggleTestMode(bool isOn) {
    testMode = isOn;
    testModeSet_ = true;
}

// ---------------------------------------------------------------------------------------------
// 3. Banners. Each placement keeps at most one view: a new request destroys the old one first.

namespace {

// The values index kTexts, so the order here and the rows there must change together: Rect is 2
// and picks the third row. The request methods use the same indices as plain numbers.
enum class Placement { Top, TopLeft, Rect };

struct BannerTexts {
    const char* request;
    const char* loaded;
};

constexpr BannerTexts kTexts[] = {
    {"::::::::::::::::::--->>> Requesting Banner ad.", "Banner ad loaded."},
    {"Requesting TopLeftBanner ad.", "Banner ad loaded."},
    {"Requesting Rect Banner ad.", "Rect Banner ad loaded."},
};

// The handlers of a banner view. Log-only ones run where the SDK raises them; the closed
// handlers of the top-left and rectangle banners request their banner again on the main thread.
void AttachBannerHandlers(BannerView& view, Placement placement, const Ref<AdController>& self) {
    const BannerTexts& texts = kTexts[static_cast<int>(placement)];
    // Captures just the pointer, which stays valid as long as the handler does because it points
    // to a string literal.
    view.events.OnBannerAdLoaded = [loaded = texts.loaded] { Debug::Log(loaded); };
    view.events.OnBannerAdLoadFailed = [](const AdError& error) {
        Debug::Log("Banner ad failed to load with error: " + error.GetMessage());
    };
    if (placement == Placement::Top) {
        view.events.OnAdImpressionRecorded = [] { Debug::Log("Banner ad recorded an impression."); };
        view.events.OnAdClicked = [] { Debug::Log("Banner ad recorded a click."); };
    }
    view.events.OnAdFullScreenContentOpened = [] { Debug::Log("Banner ad opening."); };
    // The new request is posted, not called, since it destroys and replaces the very view that is
    // raising this event. A closed top banner is only logged.
    view.events.OnAdFullScreenContentClosed = [placement, self] {
        Debug::Log("Banner ad closed.");
        if (placement == Placement::TopLeft)
            PostTo(self, [](AdController& c) { c.RequestBannerTopLeftAd(); });
        else if (placement == Placement::Rect)
            PostTo(self, [](AdController& c) { c.RequestRectBannerAd(); });
    };
    view.events.OnAdPaid = [](const AdValue& value) {
        Debug::Log(PaidLine("Banner ad received a paid event.", value));
    };
}

} // namespace

// Without an SDK this returns before touching the current view.
void AdController::RequestBannerAd() {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log(kTexts[0].request);
    if (bannerView) {
        Debug::Log("Destroying Banner Ad");
        bannerView->Destroy();
    }
    bannerView = sdk->CreateBannerView(TopBannerID, AdSize::Banner(), AdPosition::TopRight);
    // Handlers go on before LoadAd, so that no load result can arrive unheard.
    AttachBannerHandlers(*bannerView, Placement::Top, self_);
    bannerView->LoadAd(CreateAdRequest());
}

void AdController::RequestBannerTopLeftAd() {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log(kTexts[1].request);
    if (bannerViewTopLeft) bannerViewTopLeft->Destroy();
    bannerViewTopLeft = sdk->CreateBannerView(TopLeftBannerID, AdSize::Banner(), AdPosition::TopLeft);
    AttachBannerHandlers(*bannerViewTopLeft, Placement::TopLeft, self_);
    bannerViewTopLeft->LoadAd(CreateAdRequest());
}

void AdController::RequestRectBannerAd() {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log(kTexts[2].request);
    if (rectbannerView) rectbannerView->Destroy();
    rectbannerView = sdk->CreateBannerView(RectBannerID, AdSize::MediumRectangle(), AdPosition::BottomLeft);
    AttachBannerHandlers(*rectbannerView, Placement::Rect, self_);
    rectbannerView->LoadAd(CreateAdRequest());
}

// A show hides first, so an already visible banner is hidden and shown again in the same step.
void AdController::ShowBannerAd() {
    // A show before the first request is dropped, not remembered for later.
    if (!bannerView) return;
    bannerView->Hide();
    bannerView->Show();
}

void AdController::HideBannerAd() {
    if (bannerView) bannerView->Hide();
}

// The destroyed view stays in bannerView until the next request replaces it, so that request, or
// OnDestroy, calls Destroy on it again.
void AdController::DestroyBannerAd() {
    if (bannerView) bannerView->Destroy();
}

// The remote flag gates only the show: the top-left banner is requested, hidden and destroyed
// whatever its value.
void AdController::ShowBannerTopLeftAd() {
    if (!remoteConfigScript::SecondBannerValueResult || !bannerViewTopLeft) return;
    bannerViewTopLeft->Hide();
    bannerViewTopLeft->Show();
}

void AdController::HideBannerTopLeftAd() {
    if (bannerViewTopLeft) bannerViewTopLeft->Hide();
}

void AdController::DestroyBannerTopLeftAd() {
    if (bannerViewTopLeft) bannerViewTopLeft->Destroy();
}

// For the rectangle the remote flag gates show, hide and destroy alike, while RequestRectBannerAd
// does not consult it.
void AdController::ShowRectBannerAd() {
    if (!remoteConfigScript::RectValueResult || !rectbannerView) return;
    rectbannerView->Hide();
    rectbannerView->Show();
}

void AdController::HideRectBannerAd() {
    if (remoteConfigScript::RectValueResult && rectbannerView) rectbannerView->Hide();
}

void AdController::DestroyRectBannerAd() {
    if (remoteConfigScript::RectValueResult && rectbannerView) rectbannerView->Destroy();
}

} // namespace rb
