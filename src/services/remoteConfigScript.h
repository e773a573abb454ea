#pragma once
// The remote-configuration step's two switches, which gate the top-left and rectangle banners.
// They live for the run and start at their defaults; only the main thread reads or writes them.
#include "platform/core/Component.h"

namespace rb {

class remoteConfigScript : public Component {
public:
    static inline bool RectValueResult = true;
    static inline bool SecondBannerValueResult = false;

    // Application start: both switches back to their defaults.
    static void ResetClassValues() {
        RectValueResult = true;
        SecondBannerValueResult = false;
    }
};

} // namespace rb
