// The ad controller's full-screen formats and the second network.
//
// Sections:
//   1. interstitial slots and the show chain
//   2. rewarded video
//   3. app-open ad and app state
//   4. the second network: start, placements, listener callbacks
//
// Interstitial slot (each of the two on its own):
//   empty → loading (a request; the field may still hold the destroyed earlier handle)
//   loading → ready (ad stored, handlers attached) | dead (load failed or no ad: never requested
//   again this run, the chain passes over it); ready → showing; showing → loading (closed or
//   failed to show).
// Rewarded: the handle is never destroyed or cleared, only replaced when a new ad arrives; a
//   failed show leaves it spent (later shows go to it and fail), a close requests a new one.
// App open: ready until appOpenExpireTime; an expired ad stays held and is never replaced.
#include <chrono>
#include <memory>

#include "ads/AdController.h"
#include "ads/AdThreads.h"
#include "platform/core/Debug.h"
#include "platform/sdk/Application.h"
#include "platform/sdk/Sdks.h"
#include "platform/ui/UiEvents.h"

namespace rb {

using namespace ads;

namespace {

// A load callback may only copy what it captures; the ad travels to the main thread in this.
template <class Ad>
using Holder = std::shared_ptr<std::unique_ptr<Ad>>;

// Moves the ad into shared storage. Copying the holder copies only the shared_ptr, so the copies
// all refer to one ad, and moving out of *held empties it for each of them. When the controller
// has gone, the posted work does not run and the ad is freed with the last copy of the holder.
template <class Ad>
Holder<Ad> Hold(std::unique_ptr<Ad> ad) {
    return std::make_shared<std::unique_ptr<Ad>>(std::move(ad));
}

} // namespace

// Returns true when the caller must give up. The flag is a plain bool without a lock, so this and
// whatever changes the flag belong on the main thread.
bool AdController::RefuseWhileShowing(std::string_view what) const {
    if (!fullScreenShowing_) return false;
    Debug::Log(std::string(what) + " not shown: a full-screen ad is already on screen.");
    return true;
}

// One flag serves both networks and all full-screen formats, so each path that ends an ad has to
// come through here: the closed and failed handlers, and the second network's show failure and
// completion. A path that left it out would have later shows refused with nothing on screen.
void AdController::FullScreenEnded() {
    fullScreenShowing_ = false;
}

// ---------------------------------------------------------------------------------------------
// 1. Interstitials

void AdController::RequestAndLoadInterstitialAd() {
    LoadInterstitialSlot(false);
}

void AdController::RequestAndLoadInterstitialAdRes() {
    LoadInterstitialSlot(true);
}

// Fills one of the two slots; `reserve` picks both the ad id and the field, so the slots never
// mix. The request is asynchronous, and a failed load ends with a log line and no retry.
void AdController::LoadInterstitialSlot(bool reserve) {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log("Requesting Interstitial ad.");
    std::unique_ptr<InterstitialAd>& slot = reserve ? interstitialAdRes : interstitialAd;
    // Destroy leaves the pointer set, so a non-null slot does not mean a showable ad. That is why
    // the show methods ask CanShowAd as well as testing the pointer.
    if (slot) slot->Destroy();
    const Ref<AdController> self = self_;
    sdk->LoadInterstitial(reserve ? InterstitialIDRes : InterstitialID, CreateAdRequest(),
                          [self, reserve](std::unique_ptr<InterstitialAd> ad, const AdError* error) {
                              // This callback may run on an SDK thread, so up to PostTo it only
                              // logs and touches no member of the controller. A reported error and
                              // a missing ad are tested separately, because the ad is dereferenced
                              // later without another check.
                              if (error) {
                                  Debug::Log("Interstitial ad failed to load with error: " +
                                             error->GetMessage());
                                  return;
                              }
                              if (!ad) {
                                  Debug::Log("Interstitial ad failed to load.");
                                  return;
                              }
                              // The field is looked up again from `reserve` on the live
                              // controller. Capturing the `slot` reference from above instead
                              // would leave it dangling if the controller were destroyed while the
                              // ad was loading.
                              PostTo(self, [held = Hold(std::move(ad)), reserve](AdController& c) {
                                  Debug::Log("Interstitial ad loaded.");
                                  auto& target = reserve ? c.interstitialAdRes : c.interstitialAd;
                                  target = std::move(*held);
                                  c.AttachInterstitialHandlers(*target, reserve);
                              });
                          });
}

// The handlers are stored in the ad, which the controller owns, so they capture the weak handle
// and not the controller itself. `reload` carries `reserve` along, so each slot refills itself: an
// ad closed in the reserve slot requests InterstitialIDRes again and leaves the other slot alone.
void AdController::AttachInterstitialHandlers(InterstitialAd& ad, bool reserve) {
    const Ref<AdController> self = self_;
    const auto reload = [reserve](AdController& c) { c.LoadInterstitialSlot(reserve); };
    ad.events.OnAdFullScreenContentOpened = [self] {
        Debug::Log("Interstitial ad opening.");
        PostTo(self, [](AdController& c) { ui::Raise(c.OnAdOpeningEvent); });
    };
    ad.events.OnAdFullScreenContentClosed = [self, reload] {
        Debug::Log("Interstitial ad closed.");
        // The order matters. The flag is cleared first, so a listener of OnAdClosedEvent that asks
        // for another full-screen ad is not refused. The reload comes last because it destroys the
        // handle this slot holds.
        PostTo(self, [reload](AdController& c) {
            c.FullScreenEnded();
            ui::Raise(c.OnAdClosedEvent);
            reload(c);
        });
    };
    ad.events.OnAdFullScreenContentFailed = [self, reload](const AdError& error) {
        // The message is copied out here because the error is only a reference passed to the
        // callback, while the posted work may run after the callback has returned. A failed show
        // raises no OnAdClosedEvent, but it does refill the slot.
        PostTo(self, [reload, message = error.GetMessage()](AdController& c) {
            c.FullScreenEnded();
            reload(c);
            Debug::Log("Interstitial ad failed to show with error: " + message);
        });
    };
    ad.events.OnAdImpressionRecorded = [] { Debug::Log("Interstitial ad recorded an impression."); };
    ad.events.OnAdClicked = [] { Debug::Log("Interstitial ad recorded a click."); };
    ad.events.OnAdPaid = [](const AdValue& v) {
        Debug::Log(PaidLine("Interstitial ad received a paid event.", v));
    };
}

// Start of the show chain: this slot, then the reserve slot, then the second network. With this
// slot still loading and the reserve ready, it logs "not ready yet" once and shows the reserve ad.
// With neither ready the line is logged twice and the second network is asked; without that
// network nothing is shown and the caller is not told.
void AdController::ShowInterstitialAd() {
    if (RefuseWhileShowing("Interstitial ad")) return;
    if (interstitialAd && interstitialAd->CanShowAd()) {
        // Set before Show, not after it. If the ad ended during the call, setting the flag
        // afterwards would undo the clearing and leave it set with no ad on screen.
        fullScreenShowing_ = true;
        interstitialAd->Show();
        return;
    }
    Debug::Log("Interstitial ad is not ready yet.");
    ShowInterstitialAdRes();
}

void AdController::ShowInterstitialAdRes() {
    if (interstitialAdRes && interstitialAdRes->CanShowAd()) {
        fullScreenShowing_ = true;
        interstitialAdRes->Show();
        return;
    }
    Debug::Log("Interstitial ad is not ready yet.");
    ShowFallbackInterstitial();
}

// Destroys the ad but keeps the handle and requests nothing new; the slot is filled again by the
// next RequestAndLoadInterstitialAd.
void AdController::DestroyInterstitialAd() {
    if (interstitialAd) interstitialAd->Destroy();
}

void AdController::DestroyInterstitialAdRes() {
    if (interstitialAdRes) interstitialAdRes->Destroy();
}

// ---------------------------------------------------------------------------------------------
// 2. Rewarded video

void AdController::RequestAndLoadRewardedAd() {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log("Requesting Rewarded ad.");
    const Ref<AdController> self = self_;
    // Unlike an interstitial slot, the ad already held is not destroyed before the request. It
    // stays in place while the new one loads, and a failed load leaves it there.
    sdk->LoadRewarded(
        RewardedID, CreateAdRequest(), [self](std::unique_ptr<RewardedAd> ad, const AdError* error) {
            if (error) {
                Debug::Log("Rewarded ad failed to load with error: " + error->GetMessage());
                return;
            }
            if (!ad) {
                Debug::Log("Rewarded ad failed to load.");
                return;
            }
            // `self` is captured a second time because the handlers attached below stay with the
            // ad long after this work has finished.
            PostTo(self, [held = Hold(std::move(ad)), self](AdController& c) {
                Debug::Log("Rewarded ad loaded.");
                // The spent handle it replaces is simply dropped; it can no longer be shown anyway.
                c.rewardedAd = std::move(*held);
                FullScreenEvents& e = c.rewardedAd->events;
                e.OnAdFullScreenContentOpened = [] { Debug::Log("Rewarded ad opening."); };
                e.OnAdFullScreenContentClosed = [self] {
                    Debug::Log("Rewarded ad closed.");
                    // The flag is cleared here and not in the reward callback, since earning the
                    // reward and closing the ad are separate events.
                    PostTo(self, [](AdController& a) {
                        a.FullScreenEnded();
                        a.RequestAndLoadRewardedAd();
                    });
                };
                e.OnAdFullScreenContentFailed = [self](const AdError& error) {
                    Debug::Log("Rewarded ad failed to show with error: " + error.GetMessage());
                    PostTo(self, [](AdController& a) { a.FullScreenEnded(); });
                };
                e.OnAdImpressionRecorded = [] { Debug::Log("Rewarded ad recorded an impression."); };
                e.OnAdClicked = [] { Debug::Log("Rewarded ad recorded a click."); };
                e.OnAdPaid = [](const AdValue& v) {
                    Debug::Log(PaidLine("Rewarded ad received a paid event.", v));
                };
            });
        });
}

void AdController::ShowRewardedAd(int type) {
    // The code is stored whatever happens next: the latest request decides what a finished video
    // grants, even when it cannot put a second video over the one on screen.
    rewardType = type;
    if (RefuseWhileShowing("Rewarded ad")) return;
    if (rewardedAd) {
        Debug::Log("Rewarded ad shown");
        fullScreenShowing_ = true;
        // The callback ignores the Reward it is given. GiveRewardsMine reads rewardType when it
        // runs on the main thread, which is why the type has to be stored before the show.
        const Ref<AdController> self = self_;
        // Only that a handle is held is tested: a spent one reports its own show failure.
        rewardedAd->Show(
            [self](const Reward&) { PostTo(self, [](AdController& c) { c.GiveRewardsMine(); }); });
        return;
    }
    // Decides who tells the player that there is no video. With a second network, a failed show
    // arrives at OnFallbackShowFailure, which calls NoRewardedVideo; calling it here too would
    // tell the player twice. Without one, ShowFallbackRewardedAd returns silently and no callback
    // follows, so the call below is the only notice.
    const bool fallback = Second() != nullptr;
    ShowFallbackRewardedAd();
    Debug::Log("Rewarded ad is not ready yet.");
    if (!fallback) NoRewardedVideo();
}

// ---------------------------------------------------------------------------------------------
// 3. App open

bool AdController::IsAppOpenAdAvailable() const {
    IAdsSdk* sdk = Sdk();
    // The SDK test comes first because Now is called on it at the end. The comparison is strict:
    // an ad that expires at 14:00:00 is available at 13:59:59 and no longer at 14:00:00.
    return sdk && appOpenAd && appOpenAd->CanShowAd() && sdk->Now() < appOpenExpireTime;
}

void AdController::RequestAndLoadAppOpenAd() {
    IAdsSdk* sdk = Sdk();
    if (!sdk) return;
    Debug::Log("Requesting App Open ad.");
    // Here the field is emptied as well, so no app-open ad is available from this point until the
    // new one arrives, and none after a failed load.
    if (appOpenAd) {
        appOpenAd->Destroy();
        appOpenAd.reset();
    }
    const Ref<AdController> self = self_;
    sdk->LoadAppOpen(AppOpenID, ScreenOrientation::Portrait, CreateAdRequest(),
                     [self](std::unique_ptr<AppOpenAd> ad, const AdError* error) {
                         if (error) {
                             Debug::Log("App open ad failed to load with error: " + error->GetMessage());
                             return;
                         }
                         if (!ad) {
                             Debug::Log("App open ad failed to load.");
                             return;
                         }
                         PostTo(self, [held = Hold(std::move(ad)), self](AdController& c) {
                             Debug::Log("App Open ad loaded. Please background the app and return.");
                             c.appOpenAd = std::move(*held);
                             // The time is taken from the same SDK clock that IsAppOpenAdAvailable
                             // reads. It counts from the moment the ad is stored, not from the
                             // request: requested at 08:59 and stored at 09:00, it expires at
                             // 13:00.
                             c.appOpenExpireTime = c.Sdk()->Now() + c.APPOPEN_TIMEOUT;
                             FullScreenEvents& e = c.appOpenAd->events;
                             e.OnAdFullScreenContentOpened = [self] {
                                 Debug::Log("App open ad opened.");
                                 PostTo(self, [](AdController& a) { ui::Raise(a.OnAdOpeningEvent); });
                             };
                             e.OnAdFullScreenContentClosed = [self] {
                                 Debug::Log("App open ad closed.");
                                 // Same order as for an interstitial: flag, listeners, new
                                 // request. The request frees the closed ad together with its
                                 // handlers, so it goes last, and this work captures nothing from
                                 // them.
                                 PostTo(self, [](AdController& a) {
                                     a.FullScreenEnded();
                                     ui::Raise(a.OnAdClosedEvent);
                                     a.RequestAndLoadAppOpenAd();
                                 });
                             };
                             e.OnAdFullScreenContentFailed = [self](const AdError& error) {
                                 Debug::Log("App open ad failed to show with error: " + error.GetMessage());
                                 PostTo(self, [](AdController& a) { a.FullScreenEnded(); });
                             };
                             e.OnAdImpressionRecorded = [] {
                                 Debug::Log("App open ad recorded an impression.");
                             };
                             e.OnAdClicked = [] { Debug::Log("App open ad recorded a click."); };
                             e.OnAdPaid = [](const AdValue& v) {
                                 Debug::Log(PaidLine("App open ad received a paid event.", v));
                             };
                         });
                     });
}

void AdController::DestroyAppOpenAd() {
    if (!appOpenAd) return;
    appOpenAd->Destroy();
    appOpenAd.reset();
}

// Availability is tested first, so a call without a usable ad returns without logging a refusal.
// There is no fallback to another ad or network. The calls come from the first-launch screen and
// from each return to the foreground.
void AdController::ShowAppOpenAd() {
    if (!IsAppOpenAdAvailable()) return;
    if (RefuseWhileShowing("App open ad")) return;
    fullScreenShowing_ = true;
    appOpenAd->Show();
}

void AdController::OnAppStateChanged(AppState state) {
    AppStateChanged(self_, state);
}

// A free function on the weak handle, so it can be called on an SDK thread without touching the
// controller. The state is captured by value, and ShowAppOpenAd then applies its own tests on the
// main thread.
void AppStateChanged(const Ref<AdController>& self, AppState state) {
    Debug::Log("App State is " + std::string(AppStateName(state)));
    PostTo(self, [state](AdController& c) {
        if (state == AppState::Foreground) c.ShowAppOpenAd();
    });
}

// ---------------------------------------------------------------------------------------------
// 4. The second network. Its callbacks arrive on the main thread; every line goes through DebugLog.

void AdController::Initialize() {
    ISecondAdNetwork* second = Second();
    if (!second) return;
    if (second->isSupported())
        DebugLog("Platform " + Application::platform() + " is supported by the second network.");
    // GAME_ID and testMode are read here, so start-up has to have settled them before this call.
    // The controller passes itself as the listener, and its OnInitializationComplete carries the
    // start-up on.
    second->Initialize(GAME_ID, testMode, this);
}

void AdController::LoadFallbackInterstitial() {
    if (ISecondAdNetwork* second = Second()) second->Load(std::string(VIDEO_PLACEMENT), this);
}

// Last step of the interstitial chain. Whether an ad is loaded is not tested here; the outcome
// arrives through OnFallbackShowFailure or OnFallbackShowComplete, and both clear the flag.
void AdController::ShowFallbackInterstitial() {
    ISecondAdNetwork* second = Second();
    // Leaves before the flag is set: without a network no callback would come to clear it.
    if (!second) return;
    fullScreenShowing_ = true;
    second->Show(std::string(VIDEO_PLACEMENT), this);
}

void AdController::LoadFallbackRewardedAd() {
    if (ISecondAdNetwork* second = Second()) second->Load(std::string(REWARDED_VIDEO_PLACEMENT), this);
}

// The same pattern for the rewarded placement. ShowRewardedAd relies on the silent return when
// there is no second network.
void AdController::ShowFallbackRewardedAd() {
    ISecondAdNetwork* second = Second();
    if (!second) return;
    fullScreenShowing_ = true;
    second->Show(std::string(REWARDED_VIDEO_PLACEMENT), this);
}

void AdController::HideFallbackBanner() {
    if (ISecondAdNetwork* second = Second()) second->HideBanner();
}

// The first loads of both placements are requested here, once the network has reported that it is
// ready. After a failed start this does not run, and OnInitializationFailed only logs.
void AdController::OnInitializationComplete() {
    DebugLog("Init Success");
    LoadFallbackInterstitial();
    LoadFallbackRewardedAd();
}

void AdController::OnInitializationFailed(InitializationError error, const std::string& message) {
    DebugLog("Init Failed: [" + std::string(ErrorName(error)) + "]: " + message);
}

void AdController::OnFallbackAdLoaded(const std::string& placementId) {
    DebugLog("Load Success: " + placementId);
}

void AdController::OnFallbackAdFailedToLoad(const std::string& placementId, LoadError error,
                                            const std::string& message) {
    DebugLog("Load Failed: [" + std::string(ErrorName(error)) + ":" + placementId + "] " + message);
}

// The flag is cleared before NoRewardedVideo, so the screen that is told finds no ad marked as
// showing. Only the rewarded placement leads to a notice; a failed interstitial is just logged.
void AdController::OnFallbackShowFailure(const std::string& placementId, ShowError error,
                                         const std::string& message) {
    FullScreenEnded();
    DebugLog("OnFallbackShowFailure [" + std::string(ErrorName(error)) + "] " + message);
    if (placementId == REWARDED_VIDEO_PLACEMENT) NoRewardedVideo();
}

void AdController::OnFallbackShowStart(const std::string& placementId) {
    DebugLog("OnFallbackShowStart " + placementId);
}

void AdController::OnFallbackShowClick(const std::string& placementId) {
    DebugLog("OnFallbackShowClick " + placementId);
}

// Both placements end here, so the id and the state together decide. A rewarded video grants only
// when the state is COMPLETED; any other state grants nothing. An interstitial loads its successor
// whatever the state was.
void AdController::OnFallbackShowComplete(const std::string& placementId, ShowCompletionState state) {
    FullScreenEnded();
    DebugLog("OnFallbackShowComplete [" + std::string(StateName(state)) + "] " + placementId);
    if (placementId == REWARDED_VIDEO_PLACEMENT && state == ShowCompletionState::COMPLETED) {
        GiveRewardsMine();
        LoadFallbackRewardedAd();
        return;
    }
    if (placementId == VIDEO_PLACEMENT) LoadFallbackInterstitial();
}

} // namespace rb
