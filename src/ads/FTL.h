#pragma once
// The first-launch loading screen: the first time in a run that its screen is shown, the loading
// panel covers it for 8 s of game time and the app-open ad is offered at 6 s; on every later
// appearance the panel goes at once and no ad is offered. The two scheduled calls belong to this
// object and are dropped with it.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class FTL : public Component {
public:
    static inline bool FL = false; // the run's first appearance has scheduled its ad
    Ref<GameObject> LoadingBar;

    static constexpr float kAdDelay = 6.0f;
    static constexpr float kHideDelay = 8.0f;

    void Start() override;
    void showAd();
    void HideLoading();

    static void ResetClassValues() { FL = false; }
};

} // namespace rb
