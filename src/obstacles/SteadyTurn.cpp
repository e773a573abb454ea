/*
 * Remembers one quaternion with the bit patterns of the inputs that produced it, and works it out
 * again only when those inputs or the kind of request change.
 */
#include "obstacles/SteadyTurn.h"

#include <bit>

namespace rb {

bool SteadyTurn::Same(const float (&in)[4]) const {
    for (int i = 0; i < 4; ++i)
        if (std::bit_cast<uint32_t>(in[i]) != bits_[i]) return false;
    return true;
}

Quaternion SteadyTurn::Euler(Vector3 degrees) {
    const float in[4] = {degrees.x, degrees.y, degrees.z, 0.0f};
    if (held_ && euler_ && Same(in)) return turn_;
    turn_ = Quaternion::Euler(degrees);
    for (int i = 0; i < 4; ++i)
        bits_[i] = std::bit_cast<uint32_t>(in[i]);
    held_ = euler_ = true;
    return turn_;
}

Quaternion SteadyTurn::AngleAxis(float degrees, Vector3 axis) {
    const float in[4] = {degrees, axis.x, axis.y, axis.z};
    // Both kinds share bits_, so euler_ must be checked too: Euler(90, 0, 0) and AngleAxis(90,
    // zero axis) store the same four values.
    if (held_ && !euler_ && Same(in)) return turn_;
    turn_ = Quaternion::AngleAxis(degrees, axis);
    for (int i = 0; i < 4; ++i)
        bits_[i] = std::bit_cast<uint32_t>(in[i]);
    held_ = true;
    euler_ = false;
    return turn_;
}

} // namespace rb
