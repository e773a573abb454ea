#pragma once
// The drive model: how hard the engine pulls through the gearbox at a speed. The bike drives by it
// (BikeControl::FixedUpdate) and a rider that plans ahead predicts with it, so both read the same
// curve. Speeds here are m/s along the bike's heading; the settings' speeds are in the `speed`
// figure and converted here.
#include "platform/bike/BikeControl.h"

namespace rb {

// BikeControl's `speed` figure, and the settings' speeds, per m/s.
inline constexpr float kSpeedFigure = 2.7f;

namespace drive {

// m/s without boost.
float TopSpeed(const BikeSetting& s);
// The top of `gear` (1 ..), m/s: the gears share the top speed evenly.
float GearTop(const BikeSetting& s, int gear);
// The automatic box shifts up out of `gear` above UpshiftSpeed(gear) and down out of it below
// DownshiftSpeed(gear), m/s.
float UpshiftSpeed(const BikeSetting& s, int gear);
float DownshiftSpeed(const BikeSetting& s, int gear);
// The gear the automatic box is in at `v` m/s while speeding up from rest.
int RisingGear(const BikeSetting& s, float v);
// 1 well below `limit` (m/s), falling to 0 at it: the pull's fade toward the top speed.
float TopFade(const BikeSetting& s, float v, float limit);
// The engine's pull in `gear` at `v` m/s and `throttle` (0..1): m/s² for a `mass` of 1, else
// newtons. The first gear pulls hardest, each gear's rev limiter cuts in past its top, and the pull
// fades out at `limit` (the top speed, plus the boost's while boosting). No boost in it.
float EnginePull(const BikeSetting& s, int gear, float v, float limit, float mass = 1.0f,
                 float throttle = 1.0f);

} // namespace drive
} // namespace rb
