#pragma once
// The bar before the first stage: when full it loads the scene "Stage_1". The stage menu's
// `PlayShop` enables it.
#include "menus/LoadingBar.h"

namespace rb {

class PlayLoadingBar : public LoadingBar {
public:
    PlayLoadingBar() : LoadingBar({0.05f, 0.4f, "Ad"}) {}

protected:
    void WhenFull() override;
};

} // namespace rb
