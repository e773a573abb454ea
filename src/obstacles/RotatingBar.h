#pragma once
// A bar or wheel turning about its own axes at (x, y, z) × speed degrees per second of game time.
#include "platform/core/Component.h"

namespace rb {

class RotatingBar : public Component {
public:
    int speed = 0;
    int x = 0;
    int y = 0;
    int z = 0;

    void Update() override;
};

} // namespace rb
