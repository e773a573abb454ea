#pragma once
// A one-operation component of the stage family: store a level and load build index 1.
#include "platform/core/Component.h"

namespace rb {

class MenuManager : public Component {
public:
    void LvlSelection(int lvl);
};

} // namespace rb
