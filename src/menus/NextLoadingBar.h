#pragma once
// The bar before returning from a stage to the stage menu: when full it stores the build index of
// the scene it leaves under "levelnext" (2 makes the level select open its stage panel) and loads
// the scene "MainMenu".
#include "menus/LoadingBar.h"

namespace rb {

class NextLoadingBar : public LoadingBar {
public:
    NextLoadingBar() : LoadingBar({0.05f, 0.4f, "Ad"}) {}

protected:
    void WhenFull() override;
};

} // namespace rb
