/*
 * Makes the three ad components known by name to the type registry and hooks class-wide values
 * into the run-value reset. Each registration pairs a string with a member pointer, so the
 * compiler checks the member but not the string. The ad handles, the SDK listener callbacks and
 * the show state are left out, so only C++ code works with them.
 */
#include "ads/AdController.h"
#include "ads/FTL.h"
#include "ads/GDPRScript.h"
#include "platform/core/Reflect.h"
#include "services/remoteConfigScript.h"
#include "state/RunValues.h"

namespace rb {

void RegisterAdTypes(TypeRegistry& r) {
    using AC = AdController;
    // Many of these operations are virtual. A call through a pointer to a virtual member picks the
    // override, so a controller derived from this one also receives calls made by name.
    // ShowRewardedAd takes an int, ToggleTestMode a bool and OnGameIDFieldChanged a string; the
    // other operations take nothing.
    reflect::Component<AdController>(r, "AdController")
        .Field("TopBannerID", &AC::TopBannerID)
        .Field("TopLeftBannerID", &AC::TopLeftBannerID)
        .Field("RectBannerID", &AC::RectBannerID)
        .Field("InterstitialID", &AC::InterstitialID)
        .Field("InterstitialIDRes", &AC::InterstitialIDRes)
        .Field("RewardedID", &AC::RewardedID)
        .Field("AppOpenID", &AC::AppOpenID)
        .Field("GAME_ID", &AC::GAME_ID)
        .Field("testMode", &AC::testMode)
        .Field("OnAdOpeningEvent", &AC::OnAdOpeningEvent)
        .Field("OnAdClosedEvent", &AC::OnAdClosedEvent)
        .Field("rewardType", &AC::rewardType)
        .Op("RequestBannerAd", &AC::RequestBannerAd)
        .Op("ShowBannerAd", &AC::ShowBannerAd)
        .Op("HideBannerAd", &AC::HideBannerAd)
        .Op("DestroyBannerAd", &AC::DestroyBannerAd)
        .Op("RequestBannerTopLeftAd", &AC::RequestBannerTopLeftAd)
        .Op("ShowBannerTopLeftAd", &AC::ShowBannerTopLeftAd)
        .Op("HideBannerTopLeftAd", &AC::HideBannerTopLeftAd)
        .Op("DestroyBannerTopLeftAd", &AC::DestroyBannerTopLeftAd)
        .Op("RequestRectBannerAd", &AC::RequestRectBannerAd)
        .Op("ShowRectBannerAd", &AC::ShowRectBannerAd)
        .Op("HideRectBannerAd", &AC::HideRectBannerAd)
        .Op("DestroyRectBannerAd", &AC::DestroyRectBannerAd)
        .Op("OnGameIDFieldChanged", &AC::OnGameIDFieldChanged)
        .Op("ToggleTestMode", &AC::ToggleTestMode)
        .Op("RequestAndLoadInterstitialAd", &AC::RequestAndLoadInterstitialAd)
        .Op("RequestAndLoadInterstitialAdRes", &AC::RequestAndLoadInterstitialAdRes)
        .Op("ShowInterstitialAd", &AC::ShowInterstitialAd)
        .Op("ShowInterstitialAdRes", &AC::ShowInterstitialAdRes)
        .Op("DestroyInterstitialAd", &AC::DestroyInterstitialAd)
        .Op("DestroyInterstitialAdRes", &AC::DestroyInterstitialAdRes)
        .Op("RequestAndLoadRewardedAd", &AC::RequestAndLoadRewardedAd)
        .Op("ShowRewardedAd", &AC::ShowRewardedAd)
        .Op("RequestAndLoadAppOpenAd", &AC::RequestAndLoadAppOpenAd)
        .Op("DestroyAppOpenAd", &AC::DestroyAppOpenAd)
        .Op("ShowAppOpenAd", &AC::ShowAppOpenAd)
        .Op("Initialize", &AC::Initialize)
        .Op("LoadFallbackInterstitial", &AC::LoadFallbackInterstitial)
        .Op("ShowFallbackInterstitial", &AC::ShowFallbackInterstitial)
        .Op("LoadFallbackRewardedAd", &AC::LoadFallbackRewardedAd)
        .Op("ShowFallbackRewardedAd", &AC::ShowFallbackRewardedAd)
        .Op("HideFallbackBanner", &AC::HideFallbackBanner)
        .Op("GiveRewardsMine", &AC::GiveRewardsMine);
    // FTL::Start passes "showAd" and "HideLoading" to Invoke as strings, so a rename has to be
    // made in both places.
    reflect::Component<FTL>(r, "FTL")
        .Field("LoadingBar", &FTL::LoadingBar)
        .Op("showAd", &FTL::showAd)
        .Op("HideLoading", &FTL::HideLoading);
    reflect::Component<GDPRScript>(r, "GDPRScript")
        .Field("testDeviceId", &GDPRScript::testDeviceId)
        .Op("LoadForm", &GDPRScript::LoadForm);

    // Static members outlive the objects of their class, so destroying a component does not clear
    // them. FTL's reset, for example, sets FL back to false, and the next appearance counts as the
    // first one again.
    RegisterRunValueReset(&AdController::ResetClassValues);
    RegisterRunValueReset(&FTL::ResetClassValues);
    RegisterRunValueReset(&remoteConfigScript::ResetClassValues);
}

} // namespace rb
