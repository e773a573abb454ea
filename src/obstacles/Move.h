#pragma once
// A block drifting forward along its own z axis at 5 metres per second of game time.
#include "platform/core/Component.h"

namespace rb {

class Move : public Component {
public:
    void Update() override;
};

} // namespace rb
