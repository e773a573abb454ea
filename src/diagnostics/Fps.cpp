#include "diagnostics/Fps.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string_view>

#include "diagnostics/FrameRateOverlays.h"
#include "platform/core/Time.h"
#include "platform/ui/Screen.h"

namespace rb {

namespace {
constexpr std::string_view kPrefix = "FPS :";
constexpr std::string_view kPause = "Pause";
// Seconds of scaled game time.
constexpr float kSettle = 0.1f;
constexpr float kInterval = 0.5f;
constexpr int kDepth = 2;
} // namespace

void Fps::Awake() {
    StartRoutine(Sample());
}

void Fps::FormatRate(float framesPerSecond, std::string& out) {
    // The default rounding mode rounds halves to the even neighbour.
    double rounded = std::nearbyint(static_cast<double>(framesPerSecond));
    // A rate no frame could give stays printable rather than overflowing the conversion.
    if (!(rounded >= 0.0)) rounded = 0.0;
    if (rounded > 1e9) rounded = 1e9;
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(rounded));
    (void)ec;
    // assign and append reuse the label's storage: sampling allocates nothing once warmed up.
    out.assign(kPrefix);
    out.append(digits, end);
}

Routine Fps::Sample() {
    guiDepth_ = kDepth;
    for (;;) {
        if (Time::timeScale == 1.0f) {
            co_await Wait(kSettle);
            if (Time::deltaTime > 0.0f) {
                count = 1.0f / Time::deltaTime;
                FormatRate(count, label);
            }
            co_await Wait(kInterval);
        } else {
            label.assign(kPause);
            co_await Wait(kInterval);
        }
    }
}

void Fps::OnGUI() {
    // The upper part of the read-outs' area, at about 40 pixels in a 720-pixel-high window.
    const Rect area = FrameRateArea(Screen::width, Screen::height);
    guiStyle.fontSize = std::max(12, static_cast<int>(area.height * 0.36f));
    const int depth = GUI::depth;
    GUI::depth = guiDepth_;
    ShadowedLabel(Rect{area.x, area.y, area.width, area.height * 0.5f}, label, guiStyle);
    GUI::depth = depth;
}

} // namespace rb
