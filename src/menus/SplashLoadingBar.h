#pragma once
// The plain bar of the splash family: one mark at 0.7 ("ADs"), and when full it loads the scene
// "MainMenu". Its `ads_1` is unused (it has no second mark).
#include "menus/LoadingBar.h"

namespace rb {

class SplashLoadingBar : public LoadingBar {
public:
    SplashLoadingBar() : LoadingBar({0.7f, 2.0f, "ADs"}) {}

protected:
    void WhenFull() override;
};

} // namespace rb
