#pragma once
// The last turn an obstacle script worked out, kept for the next frame: a steady rate at a steady
// frame time asks for the very same turn every frame, and working it out costs more than the turn
// itself. Gives bit for bit what Quaternion::Euler / AngleAxis give (inputs are compared by their
// bits, so -0 and NaN are never mixed up with 0 or with each other).
#include <cstdint>

#include "platform/core/Math.h"

namespace rb {

class SteadyTurn {
public:
    // Quaternion::Euler(degrees).
    Quaternion Euler(Vector3 degrees);
    // Quaternion::AngleAxis(degrees, axis).
    Quaternion AngleAxis(float degrees, Vector3 axis);

private:
    bool Same(const float (&in)[4]) const;

    bool held_ = false;
    bool euler_ = false;
    uint32_t bits_[4] = {0, 0, 0, 0};
    Quaternion turn_{};
};

} // namespace rb
