#include "diagnostics/FrameRateOverlays.h"

#include "diagnostics/FPSDisplay.h"
#include "diagnostics/Fps.h"
#include "platform/core/GameObject.h"
#include "platform/store/Settings.h"

namespace rb {

void FrameRateOverlays::Awake() {
    shown = Settings::GetBool(kSetting, false);
    Apply();
}

void FrameRateOverlays::Toggle() {
    shown = !shown;
    Settings::SetBool(kSetting, shown);
    Apply();
}

void FrameRateOverlays::Apply() {
    for (const auto& c : gameObject().components())
        if (dynamic_cast<FPSDisplay*>(c.get()) || dynamic_cast<Fps*>(c.get())) c->SetEnabled(shown);
}

} // namespace rb
