/*
 * Records the time and frame of each switch on or off and derives the look from the time passed
 * in, so no per-frame update is needed. Both queries treat a switch at or before the settle frame,
 * or a duration not above zero, as already finished.
 */
#include "platform/ui/PanelTransition.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace rb {

void PanelTransition::OnEnable() {
    enabledAt_ = Time::unscaledTime;
    enabledFrame_ = Time::frameCount;
    on_ = true;
}

void PanelTransition::OnDisable() {
    disabledAt_ = Time::unscaledTime;
    disabledFrame_ = Time::frameCount;
    on_ = false;
}

float PanelTransition::FadingOut(double now) const {
    if (on_ || disabledFrame_ <= settleFrame_ || !(duration > 0)) return 0;
    const float t = static_cast<float>((now - disabledAt_) / static_cast<double>(duration));
    if (!(t < 1)) return 0;
    const float left = 1.0f - std::max(t, 0.0f);
    return left * left;
}

PanelTransition::Look PanelTransition::LookAt(double now) const {
    if (enabledFrame_ <= settleFrame_ || !(duration > 0)) return {};
    const float t =
        std::clamp(static_cast<float>((now - enabledAt_) / static_cast<double>(duration)), 0.0f, 1.0f);
    // Eased out: quick at first, settling gently.
    const float u = 1.0f - t;
    // Halfway through, u is 0.5 and eased is 0.875, so a slide of 24 has 3 units left.
    const float eased = 1.0f - u * u * u;
    return {eased, slide * (1.0f - eased)};
}

} // namespace rb
