#include "obstacles/Pendulum.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

namespace {

// Picks the sign of q that lies in the same hemisphere as ref (q and -q are the same turn).
Quaternion SameHemisphere(Quaternion q, Quaternion ref) {
    if (Quaternion::Dot(q, ref) < 0.0f) return {-q.x, -q.y, -q.z, -q.w};
    return q;
}

// Normalised linear interpolation without the shortest-way sign flip: the two ends are already
// on the rest orientation's side, so the arc always runs through rest. With the default 90° each
// side the ends are exactly half a turn apart and a shortest-way rule would pick its side by
// rounding, sometimes swinging over the top instead of through the bottom.
Quaternion Nlerp(Quaternion a, Quaternion b, float t) {
    const float u = 1.0f - t;
    Quaternion q{a.x * u + b.x * t, a.y * u + b.y * t, a.z * u + b.z * t, a.w * u + b.w * t};
    const float n = Mathf::Sqrt(Quaternion::Dot(q, q));
    if (n < 1e-6f) return a;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

} // namespace

void Pendulum::Awake() {
    const Quaternion rest = transform().rotation();
    qStart = SameHemisphere(PendulumRotation(angle), rest);
    qEnd = SameHemisphere(PendulumRotation(-angle), rest);
}

Quaternion Pendulum::PendulumRotation(float _angle) const {
    const Vector3 e = transform().eulerAngles(); // each in [0, 360)
    float z = e.z + _angle;
    if (z > 180.0f)
        z -= 360.0f;
    else if (z < -180.0f)
        z += 360.0f;
    return Quaternion::Euler(e.x, e.y, z);
}

void Pendulum::resetTimer() {
    startTime = 0.0f;
}

void Pendulum::FixedUpdate() {
    startTime += Time::fixedDeltaTime;
    // 1 at the start (qEnd, -angle), 0 after π/speed seconds (qStart, +angle).
    const float f = (Mathf::Sin(startTime * speed + Mathf::PI / 2.0f) + 1.0f) * 0.5f;
    transform().SetRotation(Nlerp(qStart, qEnd, f));
}

} // namespace rb
