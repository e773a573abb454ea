#include "diagnostics/Fps.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include "platform/core/Time.h"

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
    guiStyle.fontSize = 40;
    guiStyle.normal.textColor = Color::black();
    const int depth = GUI::depth;
    GUI::depth = guiDepth_;
    GUI::Label(Rect{10, 80, 800, 200}, label, guiStyle);
    GUI::depth = depth;
}

} // namespace rb
