#pragma once
// The bar before a stage is reloaded: when full it loads the current scene again.
#include "menus/LoadingBar.h"

namespace rb {

class RestartLoadingBar : public LoadingBar {
public:
    RestartLoadingBar() : LoadingBar({0.05f, 0.4f, "Ad"}) {}

protected:
    void WhenFull() override;
};

} // namespace rb
