#pragma once
// Shows the frame-rate overlays (FPSDisplay and Fps on the same object) on demand: the setting
// "showFrameRate" decides at creation, Toggle flips it and keeps the choice. Hidden overlays are
// disabled components, so they draw nothing; Fps keeps sampling, so it reads right at once when
// shown again.
#include <string_view>

#include "platform/core/Component.h"

namespace rb {

class TypeRegistry;

class FrameRateOverlays : public Component {
public:
    static constexpr std::string_view kSetting = "showFrameRate";

    bool shown = false;

    void Toggle();

    void Awake() override;

private:
    void Apply();
};

void RegisterDiagnosticsTypes(TypeRegistry& registry);

} // namespace rb
