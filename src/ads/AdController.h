#pragma once
// The single ad controller, reached through the class-wide `Instance`. Callers skip every call
// when `Instance` is empty, and no operation reports whether an ad was shown.
//
// Nothing creates a controller yet: until the ad networks exist `Instance` stays empty, so every
// call site below it takes the "no ad controller" branch and the game's flow is unchanged.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AdController : public Component {
public:
    static inline Ref<AdController> Instance;

    // Virtual so that tests can stand a recording controller in for the real one.
    virtual void HideRectBannerAd() {}
    virtual void ShowBannerAd() {}
    virtual void ShowBannerTopLeftAd() {}
    virtual void HideBannerAd() {}
    virtual void ShowRectBannerAd() {}
    virtual void ShowInterstitialAd() {}
    virtual void ShowRewardedAd(int /*type*/) {}
};

} // namespace rb
