#pragma once
// Spatial maths of the runtime: vectors, rotations, colours, rects, 4x4 matrices and the scalar
// helpers in Mathf. World is left-handed (x right, y up, z forward) and every angle at this API is
// in degrees. Rotations use the plain quaternion rule v' = q v q*, which in this world turns
// +z towards +x for a positive yaw about +y and +z towards -y for a positive pitch about +x.
//
// Small helpers live inline here because they run many times per frame; anything with branches
// over trigonometry lives in Math.cpp. Keep this header free of heavy includes: it is everywhere.
#include <cmath>
#include <cstdint>

namespace rb {

namespace Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// The smallest positive float: "not exactly zero". It is not a tolerance; use Approximately.
inline constexpr float Epsilon = 1.40129846e-45f;
inline constexpr float Infinity = INFINITY;
inline constexpr float NegativeInfinity = -INFINITY;

inline float Abs(float v) {
    return std::fabs(v);
}
inline int Abs(int v) {
    return v < 0 ? -v : v;
}
inline float Min(float a, float b) {
    return a < b ? a : b;
}
inline float Max(float a, float b) {
    return a > b ? a : b;
}
inline int Min(int a, int b) {
    return a < b ? a : b;
}
inline int Max(int a, int b) {
    return a > b ? a : b;
}
inline float Sqrt(float v) {
    return std::sqrt(v);
}
inline float Pow(float v, float p) {
    return std::pow(v, p);
}
inline float Exp(float v) {
    return std::exp(v);
}
inline float Log(float v) {
    return std::log(v);
}
// Trigonometry in radians, as the C library; the degree-taking API is on the types.
inline float Sin(float rad) {
    return std::sin(rad);
}
inline float Cos(float rad) {
    return std::cos(rad);
}
inline float Tan(float rad) {
    return std::tan(rad);
}
inline float Asin(float v) {
    return std::asin(v);
}
inline float Acos(float v) {
    return std::acos(v);
}
inline float Atan(float v) {
    return std::atan(v);
}
inline float Atan2(float y, float x) {
    return std::atan2(y, x);
}
inline float Floor(float v) {
    return std::floor(v);
}
inline float Ceil(float v) {
    return std::ceil(v);
}
// Halves go to the even neighbour (2.5 -> 2, 3.5 -> 4), so sums of rounded values do not drift.
inline float Round(float v) {
    return std::nearbyint(v);
}

// Float to int with out-of-range values saturated and NaN read as 0, so no cast is ever undefined.
inline int SaturatingToInt(float v) {
    if (!(v == v)) return 0;
    if (v >= 2147483647.0f) return 2147483647;
    if (v <= -2147483648.0f) return -2147483647 - 1;
    return static_cast<int>(v);
}
inline int FloorToInt(float v) {
    return SaturatingToInt(std::floor(v));
}
inline int CeilToInt(float v) {
    return SaturatingToInt(std::ceil(v));
}
inline int RoundToInt(float v) {
    return SaturatingToInt(std::nearbyint(v));
}

inline float Sign(float v) {
    return v >= 0.0f ? 1.0f : -1.0f;
}

inline float Clamp(float v, float lo, float hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline int Clamp(int v, int lo, int hi) {
    return v < lo ? lo : (v > hi ? hi : v);
}
inline float Clamp01(float v) {
    return Clamp(v, 0.0f, 1.0f);
}

inline float LerpUnclamped(float a, float b, float t) {
    return a + (b - a) * t;
}
inline float Lerp(float a, float b, float t) {
    return a + (b - a) * Clamp01(t);
}
// Where v sits between a and b, clamped to 0..1; 0 when a == b.
inline float InverseLerp(float a, float b, float v) {
    return a != b ? Clamp01((v - a) / (b - a)) : 0.0f;
}
// Hermite ease between from and to.
inline float SmoothStep(float from, float to, float t) {
    t = Clamp01(t);
    t = -2.0f * t * t * t + 3.0f * t * t;
    return to * t + from * (1.0f - t);
}

// Equal within a millionth of the larger magnitude, or a few of the smallest floats near zero.
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < Max(1e-6f * Max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

// t wrapped into [0, length]; for positive length the result is < length except through rounding.
inline float Repeat(float t, float length) {
    return Clamp(t - std::floor(t / length) * length, 0.0f, length);
}
// t bounced between 0 and length.
inline float PingPong(float t, float length) {
    t = Repeat(t, length * 2.0f);
    return length - std::fabs(t - length);
}

// Shortest signed step from current to target in degrees, in (-180, 180].
inline float DeltaAngle(float current, float target) {
    float d = Repeat(target - current, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}
// Like Lerp but through the short way round; the result is not wrapped into [0, 360).
inline float LerpAngle(float a, float b, float t) {
    return a + DeltaAngle(a, b) * Clamp01(t);
}

// Steps current towards target by at most maxDelta and never past it. A negative maxDelta moves away.
inline float MoveTowards(float current, float target, float maxDelta) {
    if (std::fabs(target - current) <= maxDelta) return target;
    return current + Sign(target - current) * maxDelta;
}
// MoveTowards through the short way round. Lands on target itself (unwrapped) when within reach.
inline float MoveTowardsAngle(float current, float target, float maxDelta) {
    float d = DeltaAngle(current, target);
    if (-maxDelta < d && d < maxDelta) return target;
    return MoveTowards(current, current + d, maxDelta);
}

// Critically damped spring towards target: smoothTime is roughly the time to get there (seconds),
// maxSpeed caps the speed (units per second), currentVelocity is the caller's state between calls.
// Never passes the target; when it would, it lands there and the velocity becomes 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// SmoothDamp through the short way round. The result is continuous (350 heading for 10 ends at
// 370), so callers that store an angle can keep feeding it back.
float SmoothDampAngle(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                      float deltaTime);

} // namespace Mathf

struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

    float magnitude() const { return std::sqrt(x * x + y * y); }
    constexpr float sqrMagnitude() const { return x * x + y * y; }
    // Vectors shorter than 1e-5 normalise to zero rather than blow up.
    Vector2 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
    }
    float operator[](int i) const { return i == 0 ? x : y; }
    float& operator[](int i) { return i == 0 ? x : y; }

    friend constexpr Vector2 operator+(Vector2 a, Vector2 b) { return {a.x + b.x, a.y + b.y}; }
    friend constexpr Vector2 operator-(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }
    friend constexpr Vector2 operator-(Vector2 a) { return {-a.x, -a.y}; }
    friend constexpr Vector2 operator*(Vector2 a, float s) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator*(float s, Vector2 a) { return {a.x * s, a.y * s}; }
    friend constexpr Vector2 operator/(Vector2 a, float s) { return {a.x / s, a.y / s}; }
    constexpr Vector2& operator+=(Vector2 o) { return *this = *this + o; }
    constexpr Vector2& operator-=(Vector2 o) { return *this = *this - o; }
    constexpr Vector2& operator*=(float s) { return *this = *this * s; }
    constexpr Vector2& operator/=(float s) { return *this = *this / s; }
    friend constexpr bool operator==(Vector2 a, Vector2 b) { return a.x == b.x && a.y == b.y; }
    friend constexpr bool operator!=(Vector2 a, Vector2 b) { return !(a == b); }

    static constexpr float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
    static float Distance(Vector2 a, Vector2 b) { return (a - b).magnitude(); }
    static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
    static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }

    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }
    static constexpr Vector2 up() { return {0, 1}; }
    static constexpr Vector2 down() { return {0, -1}; }
    static constexpr Vector2 left() { return {-1, 0}; }
    static constexpr Vector2 right() { return {1, 0}; }
};

struct Vector3 {
    float x = 0, y = 0, z = 0;

    constexpr Vector3() = default;
    constexpr Vector3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}

    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    constexpr float sqrMagnitude() const { return x * x + y * y + z * z; }
    // Vectors shorter than 1e-5 normalise to zero rather than blow up.
    Vector3 normalized() const {
        float m = magnitude();
        return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
    }
    void Normalize() { *this = normalized(); }
    // i is 0, 1 or 2; anything else reads z.
    float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }
    float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }

    friend constexpr Vector3 operator+(Vector3 a, Vector3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend constexpr Vector3 operator-(Vector3 a, Vector3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend constexpr Vector3 operator-(Vector3 a) { return {-a.x, -a.y, -a.z}; }
    friend constexpr Vector3 operator*(Vector3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator*(float s, Vector3 a) { return {a.x * s, a.y * s, a.z * s}; }
    friend constexpr Vector3 operator/(Vector3 a, float s) { return {a.x / s, a.y / s, a.z / s}; }
    constexpr Vector3& operator+=(Vector3 o) { return *this = *this + o; }
    constexpr Vector3& operator-=(Vector3 o) { return *this = *this - o; }
    constexpr Vector3& operator*=(float s) { return *this = *this * s; }
    constexpr Vector3& operator/=(float s) { return *this = *this / s; }
    friend constexpr bool operator==(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    friend constexpr bool operator!=(Vector3 a, Vector3 b) { return !(a == b); }

    static constexpr float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
    // Cross(right, up) == forward in this world.
    static constexpr Vector3 Cross(Vector3 a, Vector3 b) {
        return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    }
    static float Distance(Vector3 a, Vector3 b) { return (a - b).magnitude(); }
    static Vector3 LerpUnclamped(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
    static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
    static constexpr Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    static Vector3 Min(Vector3 a, Vector3 b) {
        return {Mathf::Min(a.x, b.x), Mathf::Min(a.y, b.y), Mathf::Min(a.z, b.z)};
    }
    static Vector3 Max(Vector3 a, Vector3 b) {
        return {Mathf::Max(a.x, b.x), Mathf::Max(a.y, b.y), Mathf::Max(a.z, b.z)};
    }
    // Straight-line step of at most maxDelta; lands exactly on target when within reach.
    static Vector3 MoveTowards(Vector3 current, Vector3 target, float maxDelta) {
        Vector3 d = target - current;
        float sq = d.sqrMagnitude();
        if (sq == 0.0f || (maxDelta >= 0.0f && sq <= maxDelta * maxDelta)) return target;
        return current + d * (maxDelta / std::sqrt(sq));
    }
    // Same direction, length at most maxLength.
    static Vector3 ClampMagnitude(Vector3 v, float maxLength) {
        float sq = v.sqrMagnitude();
        if (sq <= maxLength * maxLength) return v;
        return v * (maxLength / std::sqrt(sq));
    }
    // Component of v along onNormal (which need not be unit); zero for a zero normal.
    static Vector3 Project(Vector3 v, Vector3 onNormal) {
        float sq = onNormal.sqrMagnitude();
        if (sq < 1e-30f) return {};
        return onNormal * (Dot(v, onNormal) / sq);
    }
    static Vector3 ProjectOnPlane(Vector3 v, Vector3 planeNormal) { return v - Project(v, planeNormal); }
    // Mirror of direction off a plane with the given unit normal.
    static constexpr Vector3 Reflect(Vector3 direction, Vector3 normal) {
        return direction - 2.0f * Dot(normal, direction) * normal;
    }
    // Unsigned angle between two directions in degrees, in [0, 180]; 0 if either is zero.
    static float Angle(Vector3 from, Vector3 to);
    // Angle from -> to in degrees, positive when turning about axis by the usual rule (a positive
    // yaw about up turns forward towards right). In (-180, 180].
    static float SignedAngle(Vector3 from, Vector3 to, Vector3 axis);
    // Vector form of Mathf::SmoothDamp; maxSpeed caps the length of the velocity.
    static Vector3 SmoothDamp(Vector3 current, Vector3 target, Vector3& currentVelocity, float smoothTime,
                              float maxSpeed, float deltaTime);

    static constexpr Vector3 zero() { return {0, 0, 0}; }
    static constexpr Vector3 one() { return {1, 1, 1}; }
    static constexpr Vector3 up() { return {0, 1, 0}; }
    static constexpr Vector3 down() { return {0, -1, 0}; }
    static constexpr Vector3 left() { return {-1, 0, 0}; }
    static constexpr Vector3 right() { return {1, 0, 0}; }
    static constexpr Vector3 forward() { return {0, 0, 1}; }
    static constexpr Vector3 back() { return {0, 0, -1}; }
};

struct Quaternion {
    float x = 0, y = 0, z = 0, w = 1;

    constexpr Quaternion() = default;
    constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

    static constexpr Quaternion identity() { return {0, 0, 0, 1}; }

    // Degrees, applied z first, then x, then y (roll, pitch, yaw): Euler = yaw * pitch * roll.
    static Quaternion Euler(float x, float y, float z);
    static Quaternion Euler(Vector3 degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
    // Inverse of Euler with each component in [0, 360). Pitch reads back within [0, 90] or
    // [270, 360). At pitch ±90, where yaw and roll turn about the same axis, roll reads 0 and the
    // whole turn goes to yaw.
    Vector3 eulerAngles() const;
    // eulerAngles().y alone, for followers that only track a heading.
    float eulerYaw() const;

    // Turn by degrees about axis (any length); a zero axis gives identity.
    static Quaternion AngleAxis(float degrees, Vector3 axis);
    // Inverse of AngleAxis: degrees in [0, 360], axis unit (right() for identity).
    void ToAngleAxis(float& degrees, Vector3& axis) const;
    // Rotation whose +z is forward and whose +y leans towards up. A zero forward gives identity;
    // an up parallel to forward is ignored and the shortest turn from +z is used.
    static Quaternion LookRotation(Vector3 forward, Vector3 up = Vector3::up());
    // Shortest rotation taking direction from onto direction to; identity if either is zero.
    static Quaternion FromToRotation(Vector3 from, Vector3 to);

    // Normalised linear interpolation, the short way round. Cheaper than Slerp, uneven in speed.
    static Quaternion Lerp(Quaternion a, Quaternion b, float t);
    static Quaternion LerpUnclamped(Quaternion a, Quaternion b, float t);
    // Spherical interpolation at even angular speed, the short way round.
    static Quaternion Slerp(Quaternion a, Quaternion b, float t);
    static Quaternion SlerpUnclamped(Quaternion a, Quaternion b, float t);
    // Turns from towards to by at most maxDegrees; lands exactly on to when within reach.
    static Quaternion RotateTowards(Quaternion from, Quaternion to, float maxDegrees);

    static constexpr float Dot(Quaternion a, Quaternion b) {
        return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    }
    // Undoes q, also for a quaternion that is not unit; a zero quaternion gives identity.
    static constexpr Quaternion Inverse(Quaternion q) {
        float n = Dot(q, q);
        if (n == 0.0f) return identity();
        return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
    }
    // Smallest angle in degrees turning one orientation into the other, in [0, 180].
    static float Angle(Quaternion a, Quaternion b);

    // Unit length; a zero quaternion gives identity.
    Quaternion normalized() const {
        float n = std::sqrt(Dot(*this, *this));
        if (!(n > 0.0f)) return identity();
        return {x / n, y / n, z / n, w / n};
    }
    void Normalize() { *this = normalized(); }

    // Hamilton product: applies b first, then a.
    friend constexpr Quaternion operator*(Quaternion a, Quaternion b) {
        return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
                a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
    }
    constexpr Quaternion& operator*=(Quaternion o) { return *this = *this * o; }
    // Rotates v by a unit quaternion: q v q*, expanded so it costs two cross products.
    friend constexpr Vector3 operator*(Quaternion q, Vector3 v) {
        Vector3 u(q.x, q.y, q.z);
        Vector3 t = 2.0f * Vector3::Cross(u, v);
        return v + q.w * t + Vector3::Cross(u, t);
    }
    friend constexpr bool operator==(Quaternion a, Quaternion b) {
        return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
    }
    friend constexpr bool operator!=(Quaternion a, Quaternion b) { return !(a == b); }
};

// Linear RGBA, 0..1 per channel.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;

    friend constexpr Color operator+(Color p, Color q) {
        return {p.r + q.r, p.g + q.g, p.b + q.b, p.a + q.a};
    }
    friend constexpr Color operator-(Color p, Color q) {
        return {p.r - q.r, p.g - q.g, p.b - q.b, p.a - q.a};
    }
    // Channel by channel: tints.
    friend constexpr Color operator*(Color p, Color q) {
        return {p.r * q.r, p.g * q.g, p.b * q.b, p.a * q.a};
    }
    friend constexpr Color operator*(Color p, float s) { return {p.r * s, p.g * s, p.b * s, p.a * s}; }
    friend constexpr Color operator*(float s, Color p) { return p * s; }
    friend constexpr bool operator==(Color p, Color q) {
        return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a;
    }
    friend constexpr bool operator!=(Color p, Color q) { return !(p == q); }

    static Color LerpUnclamped(Color p, Color q, float t) { return p + (q - p) * t; }
    static Color Lerp(Color p, Color q, float t) { return p + (q - p) * Mathf::Clamp01(t); }

    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }
    // A warm yellow (255, 235, 4) rather than pure (1, 1, 0).
    static constexpr Color yellow() { return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color gray() { return {0.5f, 0.5f, 0.5f, 1}; }
};

// Axis-aligned rectangle from (x, y) spanning width by height.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Min edges are inside, max edges outside, so rects that tile share no point.
    constexpr bool Contains(Vector2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    // True when the interiors meet; touching edges do not overlap.
    constexpr bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    friend constexpr bool operator==(const Rect& p, const Rect& q) {
        return p.x == q.x && p.y == q.y && p.width == q.width && p.height == q.height;
    }
    friend constexpr bool operator!=(const Rect& p, const Rect& q) { return !(p == q); }
};

// Column-major: m[column * 4 + row], so m[12], m[13], m[14] hold the translation. Default is all
// zero; use identity() for a neutral matrix.
struct Matrix4x4 {
    float m[16] = {};

    float operator()(int row, int column) const { return m[column * 4 + row]; }
    float& operator()(int row, int column) { return m[column * 4 + row]; }

    static Matrix4x4 identity();
    static Matrix4x4 zero() { return {}; }
    // Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 translation, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 v) { return TRS(v, Quaternion::identity(), Vector3::one()); }
    static Matrix4x4 Rotate(Quaternion q) { return TRS(Vector3::zero(), q, Vector3::one()); }
    static Matrix4x4 Scale(Vector3 s) { return TRS(Vector3::zero(), Quaternion::identity(), s); }

    // Full transform with the projective divide (a no-op for affine matrices).
    Vector3 MultiplyPoint(Vector3 p) const;
    // Affine transform of a point: ignores the bottom row.
    Vector3 MultiplyPoint3x4(Vector3 p) const;
    // Direction: ignores translation.
    Vector3 MultiplyVector(Vector3 v) const;
    // this * o: applies o first.
    Matrix4x4 operator*(const Matrix4x4& o) const;
    // All zero when the matrix is singular.
    Matrix4x4 inverse() const;
    Matrix4x4 transpose() const;
    float determinant() const;

    friend bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
        for (int i = 0; i < 16; ++i)
            if (a.m[i] != b.m[i]) return false;
        return true;
    }
    friend bool operator!=(const Matrix4x4& a, const Matrix4x4& b) { return !(a == b); }
};

} // namespace rb
