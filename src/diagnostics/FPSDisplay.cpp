#include "diagnostics/FPSDisplay.h"

#include <cstdio>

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
    const int w = Screen::width, h = Screen::height;
    // A fiftieth of the height in whole pixels: 21 at 1080.
    const int s = h * 2 / 100;
    GUIStyle style;
    style.alignment = TextAnchor::UpperLeft;
    style.fontSize = s;
    style.normal.textColor = Color{0.0f, 0.0f, 0.5f, 1.0f};
    GUI::Label(Rect{0, 0, static_cast<float>(w), static_cast<float>(s)}, Text(), style);
}

} // namespace rb
