#pragma once
// A swinging course obstacle: it swings about its Euler z angle between its rest orientation
// turned by +angle and by -angle, starting at -angle, with a period of 2π/speed seconds, slowing
// at both ends. It moves its transform directly once per physics step, so bodies meet it as a
// moving obstacle; the phase is kept in startTime (physics-step seconds since the last reset).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class Pendulum : public Component {
public:
    float angle = 90.0f; // degrees each side of rest
    float speed = 1.5f;  // radians of phase per second
    Quaternion qStart;   // rest turned by +angle, set at creation
    Quaternion qEnd;     // rest turned by -angle, set at creation
    float startTime = 0.0f;

    // Restarts the swing from its start position at the next physics step.
    void resetTimer();
    // The object's present orientation with _angle degrees added to its Euler z angle.
    Quaternion PendulumRotation(float _angle) const;

    // The swing's blend of its two ends: f = 0 gives qStart, f = 1 gives qEnd, normalised linear
    // interpolation in between. There is no shortest-way sign flip: the ends set at creation lie on
    // the rest orientation's side, so the blend always passes through rest, even when the ends are
    // half a turn or more apart. Anything that predicts a pendulum's pose uses this to match it.
    static Quaternion Swing(const Quaternion& qStart, const Quaternion& qEnd, float f);
    // The blend factor `seconds` after the last reset for a pendulum of phase rate `rate` (its
    // speed): 1 at 0 s (the start, -angle), 0 after π/rate seconds (+angle).
    static float SwingFactor(float seconds, float rate);

    void Awake() override;
    void FixedUpdate() override;
};

} // namespace rb
