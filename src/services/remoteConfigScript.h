#pragma once
// The two banner switches fetched from the remote-configuration service. Once when its object is
// created it fetches (never accepting values cached on the device), activates what came and
// copies "RectBanner" and "SecondBanner" into the switches, which the ad controller reads before
// it shows or hides those banners. The switches live for the run, start at their defaults and are
// read and written on the main thread only; a failed fetch leaves them as they are.
#include <functional>

#include "platform/core/Component.h"

namespace rb {

class remoteConfigScript : public Component {
public:
    // "RectBanner": the rectangle banner's show, hide and destroy act only while this is true.
    static inline bool RectValueResult = true;
    // "SecondBanner": the top-left banner shows only while this is true.
    static inline bool SecondBannerValueResult = false;

    // Application start: both switches back to their defaults.
    static void ResetClassValues() {
        RectValueResult = true;
        SecondBannerValueResult = false;
    }

    void Awake() override;

    // Starts the fetch; its continuation, FetchComplete, runs on the main thread. Nobody waits on
    // it, so it returns nothing.
    void CheckRemoteConfigValues();
    void FetchComplete();

private:
    void ApplyFetched();
};

} // namespace rb
