#include "platform/ui/PanelTransition.h"

#include <algorithm>

#include "platform/core/Time.h"

namespace rb {

void PanelTransition::OnEnable() {
    enabledAt_ = Time::unscaledTime;
    enabledFrame_ = Time::frameCount;
}

PanelTransition::Look PanelTransition::LookAt(double now) const {
    if (enabledFrame_ <= settleFrame_ || !(duration > 0)) return {};
    const float t =
        std::clamp(static_cast<float>((now - enabledAt_) / static_cast<double>(duration)), 0.0f, 1.0f);
    // Eased out: quick at first, settling gently.
    const float u = 1.0f - t;
    const float eased = 1.0f - u * u * u;
    return {eased, slide * (1.0f - eased)};
}

} // namespace rb
