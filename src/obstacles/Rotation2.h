#pragma once
// Turns about world z at -15 degrees per second of game time.
#include "obstacles/WorldAxisSpin.h"

namespace rb {

class Rotation2 : public WorldAxisSpin {
public:
    Rotation2() : WorldAxisSpin(Vector3::forward(), -15.0f) {}
};

} // namespace rb
