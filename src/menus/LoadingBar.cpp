/*
 * Moves the slider on by game time and calls the subclass's WhenFull once it reads exactly 1.
 */
#include "menus/LoadingBar.h"

#include <cmath>
#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Time.h"

namespace rb {

void LoadingBar::WritePercent(Text& label, float value) {
    label.text = std::to_string(std::lround(value * 100.0f)) + "%";
}

void LoadingBar::Start() {
    if (loadingBar) loadingBar->SetValue(0.0f);
}

void LoadingBar::Update() {
    if (!loadingBar) return;
    Slider& bar = *loadingBar;
    if (bar.value() > 1.0f) return;
    // The fmin makes the last step land on exactly 1, which the equality test below needs. With
    // `loadingTime` 4, a 0.02 s frame adds 0.005.
    bar.SetValue(std::fmin(bar.value() + (1.0f / loadingTime) * Time::deltaTime, 1.0f));
    const float v = bar.value();
    if (v > marks_.first && !ads) {
        ads = true;
        Debug::Log(marks_.line);
    }
    if (v > marks_.second && !ads_1) {
        ads_1 = true;
        Debug::Log(marks_.line);
    }
    if (v == 1.0f) WhenFull();
    if (percent) WritePercent(*percent, v);
}

} // namespace rb
