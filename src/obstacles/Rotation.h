#pragma once
// Turns about world x at 15 degrees per second of game time.
#include "obstacles/WorldAxisSpin.h"

namespace rb {

class Rotation : public WorldAxisSpin {
public:
    Rotation() : WorldAxisSpin(Vector3::right(), 15.0f) {}
};

} // namespace rb
