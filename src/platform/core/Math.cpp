#include "platform/core/Math.h"

namespace rb {
namespace {

// Rotations are worked out in double and rounded once at the end: Euler read-back near ±90 pitch
// and small-angle measures lose too much when every step rounds to float.
constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

struct QuatD {
    double x, y, z, w;
};

QuatD ToD(Quaternion q) {
    return {q.x, q.y, q.z, q.w};
}
Quaternion ToF(const QuatD& q) {
    return {static_cast<float>(q.x), static_cast<float>(q.y), static_cast<float>(q.z),
            static_cast<float>(q.w)};
}

QuatD Mul(const QuatD& a, const QuatD& b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

double DotD(const QuatD& a, const QuatD& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
}

// Identity for a zero quaternion, so callers never divide by zero.
QuatD NormalizedD(QuatD q) {
    double n = std::sqrt(DotD(q, q));
    if (!(n > 0.0)) return {0, 0, 0, 1};
    return {q.x / n, q.y / n, q.z / n, q.w / n};
}

// Degrees in [0, 360) after rounding to float: a value a hair under 360 would otherwise round up to it.
float Wrap360(double degrees) {
    double d = std::fmod(degrees, 360.0);
    if (d < 0.0) d += 360.0;
    float f = static_cast<float>(d + 0.0); // + 0.0 turns -0 into 0
    return f >= 360.0f ? 0.0f : f;
}

// Unit quaternion from an orthonormal basis given as the images of +x, +y, +z. Picks the largest
// of w, x, y, z to divide by, so no branch loses precision.
QuatD FromBasis(const double r[3], const double u[3], const double f[3]) {
    // m[row][column], columns are r, u, f.
    double m00 = r[0], m10 = r[1], m20 = r[2];
    double m01 = u[0], m11 = u[1], m21 = u[2];
    double m02 = f[0], m12 = f[1], m22 = f[2];
    double trace = m00 + m11 + m22;
    QuatD q;
    if (trace > 0.0) {
        double s = std::sqrt(trace + 1.0) * 2.0;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25 * s};
    } else if (m00 > m11 && m00 > m22) {
        double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
        q = {0.25 * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
        q = {(m01 + m10) / s, 0.25 * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25 * s, (m10 - m01) / s};
    }
    return NormalizedD(q);
}

void CrossD(const double a[3], const double b[3], double out[3]) {
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

double LengthD(const double v[3]) {
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Shared by the scalar and vector forms so their spring constants cannot drift apart.
struct Spring {
    float omega;
    float decay;
};
Spring MakeSpring(float smoothTime, float deltaTime) {
    float omega = 2.0f / smoothTime;
    float x = omega * deltaTime;
    return {omega, 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x)};
}

} // namespace

// ---- Mathf ----

float Mathf::SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                        float deltaTime) {
    smoothTime = Max(0.0001f, smoothTime);
    Spring s = MakeSpring(smoothTime, deltaTime);
    float goal = target;
    float maxChange = maxSpeed * smoothTime;
    float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    float temp = (currentVelocity + s.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - s.omega * temp) * s.decay;
    float output = target + (change + temp) * s.decay;
    if ((goal - current > 0.0f) == (output > goal)) {
        output = goal;
        currentVelocity = 0.0f;
    }
    return output;
}

float Mathf::SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime,
                             float maxSpeed, float deltaTime) {
    target = current + DeltaAngle(current, target);
    return SmoothDamp(current, target, currentVelocity, smoothTime, maxSpeed, deltaTime);
}

// ---- Vector3 ----

float Vector3::Angle(Vector3 from, Vector3 to) {
    // atan2 of |cross| over dot keeps precision at both small and near-180 angles, unlike acos.
    double a[3] = {from.x, from.y, from.z};
    double b[3] = {to.x, to.y, to.z};
    double c[3];
    CrossD(a, b, c);
    double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    return static_cast<float>(std::atan2(LengthD(c), d) * kRad2Deg);
}

float Vector3::SignedAngle(Vector3 from, Vector3 to, Vector3 axis) {
    float angle = Angle(from, to);
    return Dot(axis, Cross(from, to)) < 0.0f ? -angle : angle;
}

Vector3 Vector3::SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                            float maxSpeed, float deltaTime) {
    smoothTime = Mathf::Max(0.0001f, smoothTime);
    Spring s = MakeSpring(smoothTime, deltaTime);
    Vector3 goal = target;
    Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
    target = current - change;
    Vector3 temp = (currentVelocity + s.omega * change) * deltaTime;
    currentVelocity = (currentVelocity - s.omega * temp) * s.decay;
    Vector3 output = target + (change + temp) * s.decay;
    if (Dot(goal - current, output - goal) > 0.0f) {
        output = goal;
        currentVelocity = Vector3::zero();
    }
    return output;
}

// ---- Quaternion ----

namespace {
// sin and cos of a half angle. Most turns scripts ask for each frame lie about one axis; a zero angle
// skips the library calls with the same result (sin keeps the sign of a zero).
void SinCos(double half, double& s, double& c) {
    if (half == 0.0) {
        s = half;
        c = 1.0;
        return;
    }
    s = std::sin(half);
    c = std::cos(half);
}
} // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
    double hx = x * 0.5 * kDeg2Rad, hy = y * 0.5 * kDeg2Rad, hz = z * 0.5 * kDeg2Rad;
    double sx, cx, sy, cy, sz, cz;
    SinCos(hx, sx, cx);
    SinCos(hy, sy, cy);
    SinCos(hz, sz, cz);
    // yaw * pitch * roll, multiplied out.
    return ToF({cy * sx * cz + sy * cx * sz, sy * cx * cz - cy * sx * sz, cy * cx * sz - sy * sx * cz,
                cy * cx * cz + sy * sx * sz});
}

namespace {
// The rotation matrix entries eulerAngles and eulerYaw read, scaled by the squared length.
struct EulerEntries {
    double m12, m10, m11, m02, m22, cosPitch2, n2; // cosPitch2: cos(pitch) squared
    QuatD q;
};

EulerEntries EntriesOf(Quaternion r) {
    EulerEntries e;
    QuatD q = ToD(r);
    // The entries are left scaled by the squared length n2 (the "1" of a unit quaternion's
    // diagonal becomes n2): only their ratios reach atan2, and the pole test scales with them,
    // so no square root or division is needed. Outside a sane range of lengths (zero, overflow)
    // the quaternion is normalised first, zero reading as identity.
    double n2 = DotD(q, q);
    if (!(n2 > 1e-30 && n2 < 1e30)) {
        q = NormalizedD(q);
        n2 = 1.0;
    }
    e.q = q;
    e.n2 = n2;
    // Rotation matrix entries of yaw * pitch * roll (times n2); with c/s of each angle:
    //   m12 = -sin(pitch), m10 = cos(pitch) sin(roll), m11 = cos(pitch) cos(roll),
    //   m02 = sin(yaw) cos(pitch), m22 = cos(yaw) cos(pitch).
    e.m12 = 2.0 * (q.y * q.z - q.w * q.x);
    e.m10 = 2.0 * (q.x * q.y + q.w * q.z);
    e.m11 = n2 - 2.0 * (q.x * q.x + q.z * q.z);
    e.m02 = 2.0 * (q.x * q.z + q.w * q.y);
    e.m22 = n2 - 2.0 * (q.x * q.x + q.y * q.y);
    e.cosPitch2 = e.m10 * e.m10 + e.m11 * e.m11;
    return e;
}

// At the pole yaw and roll turn about the same world axis and only their sum or difference is
// defined; fold it all into yaw. A float quaternion meant to sit exactly on the pole lands
// within ~1e-7 of it; folding costs at most the bound itself (1e-6 rad) in fidelity. Off the
// pole the double-precision entries stay consistent with each other, so the plain atan2 pairs
// rebuild the rotation even when cos(pitch) is tiny.
bool AtPole(const EulerEntries& e) {
    return e.cosPitch2 < 1e-12 * e.n2 * e.n2;
}

double YawOf(const EulerEntries& e) {
    if (AtPole(e)) {
        const QuatD& q = e.q;
        double m20 = 2.0 * (q.x * q.z - q.w * q.y);
        double m00 = e.n2 - 2.0 * (q.y * q.y + q.z * q.z);
        // With roll 0 the matrix is yaw * pitch, whose m00 = cos(yaw) and m20 = -sin(yaw).
        return std::atan2(-m20, m00);
    }
    return std::atan2(e.m02, e.m22);
}
} // namespace

Vector3 Quaternion::eulerAngles() const {
    const EulerEntries e = EntriesOf(*this);
    const double pitch = std::atan2(-e.m12, std::sqrt(e.cosPitch2));
    const double yaw = YawOf(e);
    const double roll = AtPole(e) ? 0.0 : std::atan2(e.m10, e.m11);
    return {Wrap360(pitch * kRad2Deg), Wrap360(yaw * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

float Quaternion::eulerYaw() const {
    return Wrap360(YawOf(EntriesOf(*this)) * kRad2Deg);
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
    double a[3] = {axis.x, axis.y, axis.z};
    double n = LengthD(a);
    if (!(n > 0.0)) return identity();
    double half = degrees * 0.5 * kDeg2Rad;
    double s = std::sin(half) / n;
    return ToF({a[0] * s, a[1] * s, a[2] * s, std::cos(half)});
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
    QuatD q = NormalizedD(ToD(*this));
    double v[3] = {q.x, q.y, q.z};
    double s = LengthD(v);
    degrees = static_cast<float>(2.0 * std::atan2(s, q.w) * kRad2Deg);
    if (s < 1e-12) {
        axis = Vector3::right();
        return;
    }
    axis = {static_cast<float>(v[0] / s), static_cast<float>(v[1] / s), static_cast<float>(v[2] / s)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
    double f[3] = {forward.x, forward.y, forward.z};
    double fl = LengthD(f);
    if (!(fl > 0.0)) return identity();
    for (double& c : f)
        c /= fl;
    double u[3] = {up.x, up.y, up.z};
    double ul = LengthD(u);
    double r[3];
    CrossD(u, f, r);
    double rl = LengthD(r);
    // Up (nearly) along forward, or zero: it says nothing about roll, so take the shortest turn.
    if (!(ul > 0.0) || rl < 1e-6 * ul) return FromToRotation(Vector3::forward(), forward);
    for (double& c : r)
        c /= rl;
    double trueUp[3];
    CrossD(f, r, trueUp);
    return ToF(FromBasis(r, trueUp, f));
}

Quaternion Quaternion::FromToRotation(Vector3 from, Vector3 to) {
    double a[3] = {from.x, from.y, from.z};
    double b[3] = {to.x, to.y, to.z};
    double al = LengthD(a), bl = LengthD(b);
    if (!(al > 0.0) || !(bl > 0.0)) return identity();
    for (int i = 0; i < 3; ++i) {
        a[i] /= al;
        b[i] /= bl;
    }
    double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    double c[3];
    CrossD(a, b, c);
    // (a x b, 1 + a.b) is the half-way quaternion unnormalised; its length is sqrt(2 (1 + a.b)).
    if (1.0 + d < 1e-12) {
        // Opposite: turn half a circle about any axis perpendicular to from.
        double side[3] = {1, 0, 0};
        CrossD(a, side, c);
        if (LengthD(c) < 1e-6) {
            double other[3] = {0, 1, 0};
            CrossD(a, other, c);
        }
        double cl = LengthD(c);
        return ToF({c[0] / cl, c[1] / cl, c[2] / cl, 0.0});
    }
    return ToF(NormalizedD({c[0], c[1], c[2], 1.0 + d}));
}

Quaternion Quaternion::LerpUnclamped(Quaternion a, Quaternion b, float t) {
    QuatD qa = ToD(a), qb = ToD(b);
    double sign = DotD(qa, qb) < 0.0 ? -1.0 : 1.0;
    double u = 1.0 - t;
    return ToF(NormalizedD({qa.x * u + qb.x * sign * t, qa.y * u + qb.y * sign * t,
                            qa.z * u + qb.z * sign * t, qa.w * u + qb.w * sign * t}));
}

Quaternion Quaternion::Lerp(Quaternion a, Quaternion b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(Quaternion a, Quaternion b, float t) {
    QuatD qa = NormalizedD(ToD(a)), qb = NormalizedD(ToD(b));
    if (DotD(qa, qb) < 0.0) qb = {-qb.x, -qb.y, -qb.z, -qb.w};
    // Angle between the two as 4D unit vectors, via atan2 so it stays exact for tiny angles.
    QuatD diff{qa.x - qb.x, qa.y - qb.y, qa.z - qb.z, qa.w - qb.w};
    QuatD sum{qa.x + qb.x, qa.y + qb.y, qa.z + qb.z, qa.w + qb.w};
    double theta = 2.0 * std::atan2(std::sqrt(DotD(diff, diff)), std::sqrt(DotD(sum, sum)));
    double wa, wb;
    if (theta < 1e-9) {
        wa = 1.0 - t;
        wb = t;
    } else {
        double s = std::sin(theta);
        wa = std::sin((1.0 - t) * theta) / s;
        wb = std::sin(t * theta) / s;
    }
    return ToF(NormalizedD(
        {qa.x * wa + qb.x * wb, qa.y * wa + qb.y * wb, qa.z * wa + qb.z * wb, qa.w * wa + qb.w * wb}));
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
    return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::RotateTowards(Quaternion from, Quaternion to, float maxDegrees) {
    float angle = Angle(from, to);
    if (angle == 0.0f || angle <= maxDegrees) return to;
    return SlerpUnclamped(from, to, maxDegrees / angle);
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
    // The relative rotation a^-1 b; scaling of either input cancels in the atan2.
    QuatD r = Mul({-a.x, -a.y, -a.z, a.w}, ToD(b));
    double v = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z);
    return static_cast<float>(2.0 * std::atan2(v, std::fabs(r.w)) * kRad2Deg);
}

// ---- Matrix4x4 ----

Matrix4x4 Matrix4x4::identity() {
    Matrix4x4 r;
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, Quaternion q, Vector3 s) {
    float xx = q.x * q.x, yy = q.y * q.y, zz = q.z * q.z;
    float xy = q.x * q.y, xz = q.x * q.z, yz = q.y * q.z;
    float wx = q.w * q.x, wy = q.w * q.y, wz = q.w * q.z;
    Matrix4x4 r;
    r.m[0] = (1.0f - 2.0f * (yy + zz)) * s.x;
    r.m[1] = 2.0f * (xy + wz) * s.x;
    r.m[2] = 2.0f * (xz - wy) * s.x;
    r.m[4] = 2.0f * (xy - wz) * s.y;
    r.m[5] = (1.0f - 2.0f * (xx + zz)) * s.y;
    r.m[6] = 2.0f * (yz + wx) * s.y;
    r.m[8] = 2.0f * (xz + wy) * s.z;
    r.m[9] = 2.0f * (yz - wx) * s.z;
    r.m[10] = (1.0f - 2.0f * (xx + yy)) * s.z;
    r.m[12] = t.x;
    r.m[13] = t.y;
    r.m[14] = t.z;
    r.m[15] = 1.0f;
    return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
    Vector3 r = MultiplyPoint3x4(p);
    float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
    return w != 0.0f && w != 1.0f ? r / w : r;
}

Vector3 Matrix4x4::MultiplyPoint3x4(Vector3 p) const {
    return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
            m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
    return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
            m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[c * 4 + k];
            r.m[c * 4 + row] = sum;
        }
    return r;
}

Matrix4x4 Matrix4x4::transpose() const {
    Matrix4x4 r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row)
            r.m[row * 4 + c] = m[c * 4 + row];
    return r;
}

namespace {
// Cofactor expansion through the six 2x2 minors of the top two rows and of the bottom two rows.
struct Minors {
    double a[4][4]; // a[row][column]
    double s[6], c[6];
    double det;
};

Minors ComputeMinors(const Matrix4x4& mat) {
    Minors n;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            n.a[r][c] = mat.m[c * 4 + r];
    auto& a = n.a;
    n.s[0] = a[0][0] * a[1][1] - a[1][0] * a[0][1];
    n.s[1] = a[0][0] * a[1][2] - a[1][0] * a[0][2];
    n.s[2] = a[0][0] * a[1][3] - a[1][0] * a[0][3];
    n.s[3] = a[0][1] * a[1][2] - a[1][1] * a[0][2];
    n.s[4] = a[0][1] * a[1][3] - a[1][1] * a[0][3];
    n.s[5] = a[0][2] * a[1][3] - a[1][2] * a[0][3];
    n.c[5] = a[2][2] * a[3][3] - a[3][2] * a[2][3];
    n.c[4] = a[2][1] * a[3][3] - a[3][1] * a[2][3];
    n.c[3] = a[2][1] * a[3][2] - a[3][1] * a[2][2];
    n.c[2] = a[2][0] * a[3][3] - a[3][0] * a[2][3];
    n.c[1] = a[2][0] * a[3][2] - a[3][0] * a[2][2];
    n.c[0] = a[2][0] * a[3][1] - a[3][0] * a[2][1];
    n.det = n.s[0] * n.c[5] - n.s[1] * n.c[4] + n.s[2] * n.c[3] + n.s[3] * n.c[2] - n.s[4] * n.c[1] +
            n.s[5] * n.c[0];
    return n;
}
} // namespace

float Matrix4x4::determinant() const {
    return static_cast<float>(ComputeMinors(*this).det);
}

Matrix4x4 Matrix4x4::inverse() const {
    Minors n = ComputeMinors(*this);
    if (n.det == 0.0 || !std::isfinite(n.det)) return zero();
    const auto& a = n.a;
    const double* s = n.s;
    const double* c = n.c;
    double b[4][4] = {
        {a[1][1] * c[5] - a[1][2] * c[4] + a[1][3] * c[3], -a[0][1] * c[5] + a[0][2] * c[4] - a[0][3] * c[3],
         a[3][1] * s[5] - a[3][2] * s[4] + a[3][3] * s[3], -a[2][1] * s[5] + a[2][2] * s[4] - a[2][3] * s[3]},
        {-a[1][0] * c[5] + a[1][2] * c[2] - a[1][3] * c[1], a[0][0] * c[5] - a[0][2] * c[2] + a[0][3] * c[1],
         -a[3][0] * s[5] + a[3][2] * s[2] - a[3][3] * s[1], a[2][0] * s[5] - a[2][2] * s[2] + a[2][3] * s[1]},
        {a[1][0] * c[4] - a[1][1] * c[2] + a[1][3] * c[0], -a[0][0] * c[4] + a[0][1] * c[2] - a[0][3] * c[0],
         a[3][0] * s[4] - a[3][1] * s[2] + a[3][3] * s[0], -a[2][0] * s[4] + a[2][1] * s[2] - a[2][3] * s[0]},
        {-a[1][0] * c[3] + a[1][1] * c[1] - a[1][2] * c[0], a[0][0] * c[3] - a[0][1] * c[1] + a[0][2] * c[0],
         -a[3][0] * s[3] + a[3][1] * s[1] - a[3][2] * s[0], a[2][0] * s[3] - a[2][1] * s[1] + a[2][2] * s[0]},
    };
    Matrix4x4 r;
    double inv = 1.0 / n.det;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col)
            r.m[col * 4 + row] = static_cast<float>(b[row][col] * inv);
    return r;
}

} // namespace rb
