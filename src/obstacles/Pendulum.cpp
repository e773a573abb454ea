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

Quaternion Pendulum::Swing(const Quaternion& a, const Quaternion& b, float f) {
    // With the default 90° each side the ends are exactly half a turn apart; a shortest-way rule
    // would pick its side by rounding and sometimes swing over the top instead of through the
    // bottom.
    const float u = 1.0f - f;
    Quaternion q{a.x * u + b.x * f, a.y * u + b.y * f, a.z * u + b.z * f, a.w * u + b.w * f};
    const float n = Mathf::Sqrt(Quaternion::Dot(q, q));
    // Only opposite ends blended half and half come this close to zero; keep a defined pose.
    if (n < 1e-6f) return a;
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

float Pendulum::SwingFactor(float seconds, float rate) {
    return (Mathf::Sin(seconds * rate + Mathf::PI / 2.0f) + 1.0f) * 0.5f;
}

void Pendulum::resetTimer() {
    startTime = 0.0f;
}

void Pendulum::FixedUpdate() {
    startTime += Time::fixedDeltaTime;
    transform().SetRotation(Swing(qStart, qEnd, SwingFactor(startTime, speed)));
}

} // namespace rb
