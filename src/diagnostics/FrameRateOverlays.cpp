/*
 * Turns the frame-rate read-outs of one object on and off from a stored setting, and supplies the
 * placement and shadowed text that they draw with.
 */
#include "diagnostics/FrameRateOverlays.h"

#include <algorithm>

#include "diagnostics/FPSDisplay.h"
#include "diagnostics/Fps.h"
#include "platform/core/GameObject.h"
#include "platform/store/Settings.h"

namespace rb {

Rect FrameRateArea(int width, int height) {
    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // At 1280 by 720 the unit is 1, which puts the wide-window area at x 505, y 570.
    const float unit = w / 1280.0f; // pixels per level-canvas unit
    if (height > width) return {470 * unit, 820 * unit, 470 * unit, 200 * unit};
    return {505 * unit, h - 150 * unit, 230 * unit, 110 * unit};
}

void ShadowedLabel(const Rect& at, std::string_view text, GUIStyle& style) {
    // A font size of 40 drops the shadow 2 pixels; sizes under 20 keep one whole pixel.
    const float drop = std::max(1.0f, static_cast<float>(style.fontSize) / 20.0f);
    style.normal.textColor = Color{0.0f, 0.0f, 0.0f, 0.85f};
    GUI::Label(Rect{at.x + drop, at.y + drop, at.width, at.height}, text, style);
    // Drawn second to lie over the shadow; the caller's style keeps this colour.
    style.normal.textColor = Color{1.0f, 0.95f, 0.55f, 1.0f};
    GUI::Label(at, text, style);
}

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
