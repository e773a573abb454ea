/*
 * Every speed here derives from TopSpeed in m/s: GearTop splits it evenly, and the shift points,
 * fades and pull scale from that.
 */
#include "platform/bike/BikeDrive.h"

#include <algorithm>

#include "platform/core/Math.h"

namespace rb::drive {

namespace {
// At least 1, since GearTop divides by it.
int Gears(const BikeSetting& s) {
    return std::max(1, s.gears);
}
} // namespace

float TopSpeed(const BikeSetting& s) {
    return s.maxSpeed / kSpeedFigure;
}

float GearTop(const BikeSetting& s, int gear) {
    return TopSpeed(s) * static_cast<float>(std::max(gear, 1)) / static_cast<float>(Gears(s));
}

float UpshiftSpeed(const BikeSetting& s, int gear) {
    return GearTop(s, gear) * 0.95f;
}

// With the default settings first gear tops out at 8.15 m/s: the box leaves it above 7.74 but
// drops back out of second below 5.70, and that gap keeps it from hunting.
float DownshiftSpeed(const BikeSetting& s, int gear) {
    return GearTop(s, gear - 1) * 0.7f;
}

int RisingGear(const BikeSetting& s, float v) {
    int g = 1;
    while (g < Gears(s) && v > UpshiftSpeed(s, g))
        ++g;
    return g;
}

float TopFade(const BikeSetting& s, float v, float limit) {
    return Mathf::Clamp01((limit - v) / (0.08f * TopSpeed(s)));
}

float EnginePull(const BikeSetting& s, int gear, float v, float limit, float mass, float throttle) {
    const int gears = Gears(s);
    // Five gears give 1.25 down to 0.75, with 1.0 in third; the inner max avoids 0 / 0 when there
    // is one gear.
    const float pull =
        1.25f - 0.5f * static_cast<float>(gear - 1) / static_cast<float>(std::max(1, gears - 1));
    // Past a gear's top the limiter cuts in over the next 5% of the top speed; the last gear has none.
    const float revLimit =
        gear == gears ? 1.0f : Mathf::Clamp01((GearTop(s, gear) * 1.05f - v) / (0.05f * TopSpeed(s)));
    return mass * s.acceleration * pull * throttle * revLimit * TopFade(s, v, limit);
}

} // namespace rb::drive
