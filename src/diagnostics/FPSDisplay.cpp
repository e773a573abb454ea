#include "diagnostics/FPSDisplay.h"

#include <algorithm>
#include <cstdio>

#include "diagnostics/FrameRateOverlays.h"
#include "platform/core/Time.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Screen.h"

namespace rb {

namespace {
// Share of the new frame time taken into the average each frame.
constexpr float kSmoothing = 0.1f;
} // namespace

void FPSDisplay::Update() {
    deltaTime += (Time::unscaledDeltaTime - deltaTime) * kSmoothing;
}

const char* FPSDisplay::Text() {
    // A fixed buffer: the read-out is redrawn every frame and allocates nothing.
    std::snprintf(text_, sizeof text_, "%.1f ms (%.0f fps)", static_cast<double>(deltaTime) * 1000.0,
                  1.0 / static_cast<double>(deltaTime));
    return text_;
}

void FPSDisplay::OnGUI() {
    // The lower part of the read-outs' area, under the sampled rate: 24 pixels high in a
    // 720-pixel-high window.
    const Rect area = FrameRateArea(Screen::width, Screen::height);
    GUIStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = std::max(12, static_cast<int>(area.height * 0.22f));
    ShadowedLabel(Rect{area.x, area.y + area.height * 0.6f, area.width, area.height * 0.4f}, Text(), style);
}

} // namespace rb
