#pragma once
// A wheel turning about its own z axis at yAmount × 10 degrees per second of game time. (Course
// scenes call the rate yAmount although the turn is about z.)
#include "platform/core/Component.h"

namespace rb {

class Rotate : public Component {
public:
    float yAmount = 0.0f;

    void Update() override;
};

} // namespace rb
