#pragma once
// The garage turntable: turns its object about world y by `speed` degrees every frame. The step is
// per frame and ignores the time scale, so it keeps turning on a paused screen.
#include "platform/core/Component.h"

namespace rb {

class RotateCar : public Component {
public:
    float speed = 0.2f; // degrees per frame

    void Update() override;
};

} // namespace rb
