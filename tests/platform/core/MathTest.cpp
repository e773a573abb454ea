/*
 * Pins the conventions and edge cases of the vector, quaternion, matrix, rectangle and scalar
 * math. Rotations are compared by where they send the three basis vectors, and partly against a
 * separate double-precision rotation formula, so an error shared by the quaternion routines still
 * shows. Hand-picked tables cover signs, poles and degenerate input, while a fixed pseudo-random
 * sweep of angles covers the ground between them. The tests share no mutable state and can run in
 * any order. Exact comparisons are used where a result must land on a value, tolerances where
 * rounding is expected.
 */
#include "platform/core/Math.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <utility>
#include <vector>

namespace rb {
namespace {

// Sized for values of about unit length, where neighbouring floats are roughly 1e-7 apart. Checks
// on longer vectors or chained rotations pass a wider tolerance of their own.
constexpr float kTol = 1e-5f;

Vector3 R() {
    return Vector3::right();
}
Vector3 U() {
    return Vector3::up();
}
Vector3 F() {
    return Vector3::forward();
}

::testing::AssertionResult VecNear(Vector3 a, Vector3 b, float tol = kTol) {
    // Written as "within tolerance" rather than "not beyond it", so a NaN component compares false
    // and fails.
    if (Mathf::Abs(a.x - b.x) <= tol && Mathf::Abs(a.y - b.y) <= tol && Mathf::Abs(a.z - b.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x
                                         << ", " << b.y << ", " << b.z << ")";
}

// Same orientation judged by where the basis lands, so it does not lean on Quaternion::Angle.
::testing::AssertionResult SameRotation(Quaternion a, Quaternion b, float tol = 1e-4f) {
    // A quaternion and its negation turn vectors alike and so pass as equal here, which a
    // comparison of components would reject.
    for (Vector3 v : {R(), U(), F()}) {
        auto r = VecNear(a * v, b * v, tol);
        if (!r) return r << " rotating (" << v.x << ", " << v.y << ", " << v.z << ")";
    }
    return ::testing::AssertionSuccess();
}

// Independent oracle: Rodrigues' formula in double about a unit axis, positive angles by the
// same rule the quaternions use (v' = v cos + (k x v) sin + k (k.v)(1 - cos)).
Vector3 Rodrigues(double degrees, Vector3 k, Vector3 v) {
    // The axis must already have unit length, as nothing here normalizes it. For 90 degrees about
    // +y applied to +z, the cross product gives +x and the other terms vanish, matching the yaw
    // row of the Euler table.
    double t = degrees * 3.14159265358979323846 / 180.0, c = std::cos(t), s = std::sin(t);
    double kx = k.x, ky = k.y, kz = k.z, vx = v.x, vy = v.y, vz = v.z;
    double cx = ky * vz - kz * vy, cy = kz * vx - kx * vz, cz = kx * vy - ky * vx;
    double d = (kx * vx + ky * vy + kz * vz) * (1 - c);
    // Narrowed to float only at the end, so the reference carries a single rounding per component.
    return {static_cast<float>(vx * c + cx * s + kx * d), static_cast<float>(vy * c + cy * s + ky * d),
            static_cast<float>(vz * c + cz * s + kz * d)};
}

bool InDegreeRange(Vector3 e) {
    // The negated form also rejects NaN. The upper bound is exclusive: a full turn has to read as
    // 0, not 360.
    for (int i = 0; i < 3; ++i)
        if (!(e[i] >= 0.0f && e[i] < 360.0f)) return false;
    return true;
}

// Deterministic spread of angles, including negatives and several turns.
std::vector<Vector3> AngleSweep(int n) {
    std::vector<Vector3> out;
    std::uint32_t s = 12345u;
    auto next = [&] {
        // The unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on
        // each run and platform.
        s = s * 1664525u + 1013904223u;
        // The upper 24 bits fit a float exactly. Dividing by 2^24 gives [0, 1), which is stretched
        // to [-720, 720), two turns either way.
        return static_cast<float>(s >> 8) / static_cast<float>(1u << 24) * 1440.0f - 720.0f;
    };
    for (int i = 0; i < n; ++i) {
        // Separate declarators are evaluated left to right. Calling next() three times as function
        // arguments would leave the order, and so the sweep, up to the compiler.
        float x = next(), y = next(), z = next();
        out.emplace_back(x, y, z);
    }
    return out;
}

// ---- Conventions ----

TEST(MathConventions, DefaultsAndHandedness) {
    EXPECT_EQ(Vector3(), Vector3::zero());
    EXPECT_EQ(Quaternion(), Quaternion::identity());
    EXPECT_EQ(Color(), Color::white());
    // Cross products run cyclically, x to y to z. The inputs hold only zeros and ones, so exact
    // equality is fair.
    EXPECT_EQ(Vector3::Cross(R(), U()), F());
    EXPECT_EQ(Vector3::Cross(U(), F()), R());
    EXPECT_EQ(Vector3::Cross(F(), R()), U());
}

// One row: the vector `in`, turned by the Euler angles in degrees, must land on `out`.
struct TurnCase {
    Vector3 euler;
    Vector3 in;
    Vector3 out;
};

TEST(MathConventions, EulerTurnsUnitVectors) {
    // The last rows have two non-zero angles and only come out right in the order z, x, y.
    const TurnCase cases[] = {
        {{0, 90, 0}, F(), R()},   {{0, -90, 0}, F(), -R()}, {{0, 180, 0}, F(), -F()},
        {{90, 0, 0}, F(), -U()},  {{-90, 0, 0}, F(), U()},  {{90, 0, 0}, U(), F()},
        {{0, 0, 90}, R(), U()},   {{0, 0, 90}, U(), -R()},  {{0, 0, -90}, R(), -U()},
        {{0, 90, 90}, U(), F()},  {{90, 90, 0}, U(), R()},  {{90, 0, 90}, R(), F()},
        {{90, 90, 90}, R(), R()}, {{0, 450, 0}, F(), R()},  {{-270, 0, 0}, F(), -U()},
    };
    // Traced for (0, 90, 90) on +y: the roll about z takes +y to -x, then the yaw takes -x to +z.
    // With the yaw first, +y would stay put and the roll would end at -x.
    for (const auto& c : cases) {
        EXPECT_TRUE(VecNear(Quaternion::Euler(c.euler) * c.in, c.out))
            << "Euler(" << c.euler.x << ", " << c.euler.y << ", " << c.euler.z << ")";
    }
}

TEST(MathConventions, AngleAxisAgreesWithEulerAndRodrigues) {
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(37, U()), Quaternion::Euler(0, 37, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(-12, R()), Quaternion::Euler(-12, 0, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(200, F()), Quaternion::Euler(0, 0, 200)));
    // An axis of length 5 must give the same turn as a unit one, and a zero axis, which has no
    // direction, gives identity.
    EXPECT_TRUE(SameRotation(Quaternion::AngleAxis(90, {0, 5, 0}), Quaternion::Euler(0, 90, 0)));
    EXPECT_EQ(Quaternion::AngleAxis(45, Vector3::zero()), Quaternion::identity());

    Vector3 axis = Vector3(1, -2, 0.5f).normalized();
    Vector3 v(0.3f, 0.7f, -1.1f);
    for (float deg : {-300.0f, -90.0f, 0.0f, 17.0f, 135.0f, 180.0f, 725.0f})
        EXPECT_TRUE(VecNear(Quaternion::AngleAxis(deg, axis) * v, Rodrigues(deg, axis, v))) << deg;

    float deg;
    Vector3 back;
    // 75 degrees about the axis is the same rotation as 285 about its opposite; the read-back has
    // to choose the form that was put in.
    Quaternion::AngleAxis(75, axis).ToAngleAxis(deg, back);
    EXPECT_NEAR(deg, 75, 1e-4);
    EXPECT_TRUE(VecNear(back, axis));
}

TEST(MathConventions, EulerIsYawTimesPitchTimesRoll) {
    const Vector3 probes[] = {R(), U(), F(), Vector3(0.3f, -0.8f, 0.5f)};
    // Two checks per sample: the first ties Euler to products of single-axis turns, the second
    // ties it to the independent formula, so a product in the wrong order cannot hide behind
    // itself.
    for (Vector3 e : AngleSweep(50)) {
        Quaternion q = Quaternion::Euler(e);
        Quaternion composed = Quaternion::AngleAxis(e.y, U()) * Quaternion::AngleAxis(e.x, R()) *
                              Quaternion::AngleAxis(e.z, F());
        EXPECT_TRUE(SameRotation(q, composed));
        for (Vector3 v : probes) {
            // The innermost call acts first: roll, then pitch, then yaw, each about a fixed world
            // axis. Three roundings to float are why the tolerance is doubled.
            Vector3 expect = Rodrigues(e.y, U(), Rodrigues(e.x, R(), Rodrigues(e.z, F(), v)));
            EXPECT_TRUE(VecNear(q * v, expect, 2e-5f));
        }
    }
}

TEST(MathQuaternion, ProductAppliesRightOperandFirst) {
    Quaternion a = Quaternion::Euler(10, 20, 30), b = Quaternion::Euler(-40, 70, 5);
    Vector3 v(1, 2, 3);
    EXPECT_TRUE(VecNear((a * b) * v, a * (b * v), 1e-4f));
    // Shows that these two rotations do not commute; otherwise the check above would pass for
    // either order.
    EXPECT_FALSE(VecNear((b * a) * v, a * (b * v), 1e-2f));
}

// ---- Euler read-back ----

TEST(MathEuler, RoundTripReadsBackWrapped) {
    // Pitch within (-90, 90): the read-back is the input itself, wrapped into [0, 360).
    const Vector3 cases[] = {
        {0, 0, 0},          {30, 0, 0},       {-30, 0, 0},       {0, -45, 0},
        {0, 0, -60},        {-30, -45, -60},  {10, 370, 725},    {-10, -370, -725},
        {45, 359.5f, 0.5f}, {89.9f, 30, 40},  {-89.9f, 200, 10}, {1e-3f, 1e-3f, 1e-3f},
        {60, 180, 180},     {0, 1080, -1080}, {-85, 90, 270},
    };
    for (Vector3 c : cases) {
        // For example (10, 370, 725) must read as (10, 10, 5), and (-10, -370, -725) as (350, 350,
        // 355).
        Vector3 e = Quaternion::Euler(c).eulerAngles();
        EXPECT_TRUE(InDegreeRange(e)) << e.x << " " << e.y << " " << e.z;
        // Compared through the wrapped difference, so a reading of 359.9999 counts as close to 0.
        // The tolerance leaves room for the rows at 89.9 degrees, where yaw and roll are hard to
        // tell apart.
        for (int i = 0; i < 3; ++i)
            EXPECT_NEAR(Mathf::DeltaAngle(e[i], c[i]), 0.0f, 2e-3f)
                << "axis " << i << " of (" << c.x << ", " << c.y << ", " << c.z << ") read " << e[i];
    }
    EXPECT_EQ(Quaternion::identity().eulerAngles(), Vector3::zero());
    // A quaternion that is not unit still reads as the rotation it stands for.
    Quaternion q = Quaternion::Euler(20, 30, 40);
    // Tripling the components makes the squared length 9, so the read-back must divide the length
    // out.
    Vector3 e = Quaternion(q.x * 3, q.y * 3, q.z * 3, q.w * 3).eulerAngles();
    EXPECT_TRUE(VecNear(e, {20, 30, 40}, 1e-3f));
}

TEST(MathEuler, OutOfRangePitchReadsBackAsEquivalentRotation) {
    Vector3 e = Quaternion::Euler(100, 0, 0).eulerAngles();
    // Pitching 100 degrees tips past straight down. The same pose is pitch 80 with both yaw and
    // roll turned by 180, which keeps the pitch within a quarter turn of level.
    EXPECT_TRUE(VecNear(e, {80, 180, 180}, 1e-3f));
    for (Vector3 c : AngleSweep(500)) {
        Quaternion q = Quaternion::Euler(c);
        Vector3 back = q.eulerAngles();
        EXPECT_TRUE(InDegreeRange(back));
        // These two ranges are pitch -90 to 90 after wrapping into [0, 360).
        EXPECT_TRUE(back.x <= 90.0f || back.x >= 270.0f) << back.x;
        // The angles may differ from the input while the rotation may not, so the rebuilt rotation
        // is what gets compared.
        EXPECT_TRUE(SameRotation(Quaternion::Euler(back), q)) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(MathEuler, YawAloneReadsAsTheFullReadBack) {
    // Off the pole, at it (where the turn goes to yaw), not unit, and one-axis turns (signed zeros).
    const Vector3 cases[] = {
        {0, 0, 0},      {12, 30, 0},   {-30, -45, -60},    {89.9f, 30, 40}, {90, 30, 40},   {-90, 123, -50},
        {0, 359.9f, 0}, {0, -0.0f, 0}, {-0.0f, 10, -0.0f}, {100, 20, 0},    {45, 180, 180}, {0, 1e-4f, 0},
    };
    for (Vector3 c : cases) {
        const Quaternion q = Quaternion::Euler(c);
        // Compared without a tolerance: eulerYaw must take the same branch at the pole and round
        // the same way as the full read-back. Changing the arithmetic of one without the other can
        // fail here.
        EXPECT_EQ(q.eulerYaw(), q.eulerAngles().y) << c.x << " " << c.y << " " << c.z;
        const Quaternion scaled(q.x * 3, q.y * 3, q.z * 3, q.w * 3);
        EXPECT_EQ(scaled.eulerYaw(), scaled.eulerAngles().y) << c.x << " " << c.y << " " << c.z;
    }
    for (Vector3 c : AngleSweep(300)) {
        const Quaternion q = Quaternion::Euler(c);
        EXPECT_EQ(q.eulerYaw(), q.eulerAngles().y) << c.x << " " << c.y << " " << c.z;
    }
}

TEST(MathEuler, OneAxisTurnsMatchTheirAxisAngle) {
    // Euler skips the work for zero angles; the turns it gives must still be the full ones.
    const struct {
        Vector3 euler;
        Vector3 axis;
        float degrees;
    } rows[] = {
        {{0, 10, 0}, {0, 1, 0}, 10},     {{25, 0, 0}, {1, 0, 0}, 25},       {{0, 0, -70}, {0, 0, 1}, -70},
        {{-0.0f, 33, 0}, {0, 1, 0}, 33}, {{0, -0.0f, 400}, {0, 0, 1}, 400},
    };
    // The rows with -0.0f matter because negative zero equals zero and counts as no turn. 400
    // degrees has the opposite quaternion sign to 40, which SameRotation accepts.
    for (const auto& r : rows) {
        const Quaternion q = Quaternion::Euler(r.euler);
        EXPECT_TRUE(SameRotation(q, Quaternion::AngleAxis(r.degrees, r.axis)))
            << r.euler.x << " " << r.euler.y << " " << r.euler.z;
        // A correct direction is not enough: the quaternion must come out with unit length as
        // well.
        EXPECT_NEAR(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w, 1.0f, 1e-6f);
    }
}

TEST(MathEuler, GimbalPitchPutsTheTurnInYaw) {
    struct Case {
        Vector3 in;
        Vector3 expect;
    };
    // At pitch +90 yaw and roll turn opposite ways about the same world axis, at -90 the same way.
    const Case cases[] = {
        {{90, 0, 0}, {90, 0, 0}},     {{90, 30, 40}, {90, 350, 0}},    {{-90, 30, 40}, {270, 70, 0}},
        {{270, 10, 0}, {270, 10, 0}}, {{-90, 123, -50}, {270, 73, 0}}, {{450, 0, 90}, {90, 270, 0}},
    };
    // At +90 only yaw minus roll survives, so yaw 30 and roll 40 read as -10, wrapped to 350. At
    // -90 it is their sum, 70. Roll reads 0 in both.
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.in);
        Vector3 e = q.eulerAngles();
        EXPECT_TRUE(InDegreeRange(e));
        EXPECT_TRUE(VecNear(e, c.expect, 2e-3f)) << e.x << " " << e.y << " " << e.z;
        EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q));
    }
}

TEST(MathEuler, NearGimbalStaysFaithful) {
    // Just off the pole yaw and roll are ill-conditioned apart; the rotation they rebuild must not be.
    for (float sign : {1.0f, -1.0f})
        for (float off : {1.0f, 0.1f, 1e-2f, 1e-3f, 5e-4f, 1e-4f, 5e-5f, 1e-5f, 0.0f})
            for (float yaw = 3; yaw < 360; yaw += 25)
                for (float roll = 7; roll < 360; roll += 25) {
                    // The offset is taken from 90 in float, where neighbouring values are about
                    // 7.6e-6 apart, so the smallest offsets land on or next to the pole itself.
                    Quaternion q = Quaternion::Euler(sign * (90 - off), yaw, roll);
                    Vector3 e = q.eulerAngles();
                    EXPECT_TRUE(InDegreeRange(e));
                    // Much tighter than the default on purpose. Snapping to the pole from 1e-3
                    // degrees away would move a unit vector by about 1.7e-5 and fail.
                    EXPECT_TRUE(SameRotation(Quaternion::Euler(e), q, 4e-6f))
                        << sign * (90 - off) << " " << yaw << " " << roll;
                }
}

// ---- Building rotations ----

TEST(MathQuaternion, LookRotation) {
    struct Case {
        Vector3 forward, up;
    };
    const Case cases[] = {
        {F(), U()},       {R(), U()},        {-F(), U()}, {{1, 1, 0}, U()},
        {{0, 0, 5}, U()}, {{-3, 2, 1}, U()}, {F(), R()},  {{1, -4, 2}, {0.2f, 1, 0.1f}},
        {U(), F()},       {-U(), F()},
    };
    for (const auto& c : cases) {
        // Neither input needs unit length, and up need not be square to forward; forward is met
        // exactly and up only as far as it allows.
        Quaternion q = Quaternion::LookRotation(c.forward, c.up);
        Vector3 f = c.forward.normalized();
        EXPECT_TRUE(VecNear(q * F(), f));
        // +x is square to both, and +y leans towards the requested up.
        EXPECT_TRUE(VecNear(q * R(), Vector3::Cross(c.up, f).normalized()));
        EXPECT_GT(Vector3::Dot(q * U(), c.up), 0.0f);
    }
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(R()), Quaternion::Euler(0, 90, 0)));
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(-F()), Quaternion::Euler(0, 180, 0)));
    // Asking for +x as up while facing +z is a roll of -90, since that roll carries +y to +x.
    EXPECT_TRUE(SameRotation(Quaternion::LookRotation(F(), R()), Quaternion::Euler(0, 0, -90)));
    // With no direction to face, the result is identity rather than a division by zero length.
    EXPECT_EQ(Quaternion::LookRotation(Vector3::zero()), Quaternion::identity());
    // Up along forward carries no roll: still faces forward, by the shortest turn from +z.
    for (Vector3 f : {U(), -U(), Vector3(0, 3, 0)}) {
        Quaternion q = Quaternion::LookRotation(f, U());
        EXPECT_TRUE(VecNear(q * F(), f.normalized()));
        // Turning +z straight up or down by the shortest way is a turn about x, so +x must stay
        // where it is.
        EXPECT_TRUE(VecNear(q * R(), R()));
    }
}

TEST(MathQuaternion, FromToRotationIsShortestTurn) {
    const std::pair<Vector3, Vector3> cases[] = {
        {F(), R()},
        {F(), F()},
        {F(), -F()},
        {R(), -R()},
        {U(), -U()},
        {{1, 2, 3}, {-1, 0.5f, 2}},
        {{1, 2, 3}, {-1, -2, -3.00001f}},
        {{0, 0, 4}, {0, 3, 0}},
    };
    for (auto [from, to] : cases) {
        // Opposite vectors have a zero cross product and no unique axis. Any half turn that lands
        // on the target is accepted, and the row with -3.00001 comes close to that case without
        // reaching it.
        Quaternion q = Quaternion::FromToRotation(from, to);
        EXPECT_TRUE(VecNear(q * from.normalized(), to.normalized(), 2e-5f));
        // Landing on the target alone would allow an extra spin about it; the angle check rules
        // that out.
        EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), q), Vector3::Angle(from, to), 1e-3f);
    }
    EXPECT_EQ(Quaternion::FromToRotation(Vector3::zero(), F()), Quaternion::identity());
}

// ---- Interpolation and measures ----

TEST(MathQuaternion, InterpolationEndpointsClampAndShortestPath) {
    Quaternion a = Quaternion::Euler(0, 10, 0);
    Quaternion b = Quaternion::Euler(0, 350, 0); // 20 degrees away the short way, stored with opposite sign
    // Confirms the premise: the half angles are 5 and 175 degrees, so the dot product is cos 170,
    // about -0.985. Without the opposite signs the shortest-path checks below would prove nothing.
    ASSERT_LT(Quaternion::Dot(a, b), 0.0f);
    Quaternion negB(-b.x, -b.y, -b.z, -b.w);
    using Interp = Quaternion (*)(Quaternion, Quaternion, float);
    // Both functions go through the same checks; the cast to one signature also picks the right
    // overload if there are several.
    for (Interp f : {Interp(&Quaternion::Lerp), Interp(&Quaternion::Slerp)}) {
        EXPECT_TRUE(SameRotation(f(a, b, 0), a));
        EXPECT_TRUE(SameRotation(f(a, b, 1), b));
        // Fractions outside 0 to 1 must stop at the ends instead of extrapolating.
        EXPECT_TRUE(SameRotation(f(a, b, -3), a));
        EXPECT_TRUE(SameRotation(f(a, b, 7), b));
        // Halfway from 10 to -10 degrees is 0. Going the long way round would give 180 instead.
        EXPECT_TRUE(SameRotation(f(a, b, 0.5f), Quaternion::identity()));
        EXPECT_TRUE(SameRotation(f(a, negB, 0.5f), Quaternion::identity()));
        Quaternion q = f(a, b, 0.3f);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f);
        // 0.3 of the 20 degree gap is 6, and 10 - 6 = 4. The wide tolerance leaves room for the
        // uneven rate of Lerp.
        EXPECT_TRUE(SameRotation(q, Quaternion::Euler(0, 4, 0), 0.1f));
    }
    // Slerp turns at an even rate; Lerp does not.
    Quaternion far = Quaternion::Euler(0, 160, 0);
    for (float t : {0.1f, 0.25f, 0.6f, 0.9f})
        EXPECT_NEAR(
            Quaternion::Angle(Quaternion::identity(), Quaternion::Slerp(Quaternion::identity(), far, t)),
            160 * t, 1e-3f);
    // A quarter of 160 degrees is 40, but blending the components and normalizing gives about
    // 34.5.
    EXPECT_GT(Mathf::Abs(Quaternion::Angle(Quaternion::identity(),
                                           Quaternion::Lerp(Quaternion::identity(), far, 0.25f)) -
                         40),
              1.0f);
    // No gap, or a tiny one, interpolates without dividing by a vanishing sine.
    EXPECT_TRUE(SameRotation(Quaternion::Slerp(a, a, 0.5f), a));
    // The half angle here has a sine near 9e-6, small enough to wreck a plain division by it.
    Quaternion tiny = Quaternion::Euler(0, 1e-3f, 0);
    Quaternion mid = Quaternion::Slerp(Quaternion::identity(), tiny, 0.5f);
    EXPECT_NEAR(Quaternion::Dot(mid, mid), 1.0f, 1e-5f);
    EXPECT_TRUE(SameRotation(mid, Quaternion::Euler(0, 5e-4f, 0), 1e-6f));
}

TEST(MathQuaternion, RotateTowardsStepsAndLandsExactly) {
    Quaternion from = Quaternion::Euler(10, 20, 0), to = Quaternion::Euler(-30, 100, 15);
    float total = Quaternion::Angle(from, to);
    Quaternion q = from;
    float last = total;
    int steps = 0;
    // The loop ends only when q compares equal to the target, so the last step has to return the
    // target and not a near miss. The count of 100 keeps a failure from looping forever.
    while (q != to && steps < 100) {
        q = Quaternion::RotateTowards(q, to, 7);
        float left = Quaternion::Angle(q, to);
        EXPECT_LE(left, last);
        // Each step closes 7 degrees, or whatever is left on the last one.
        EXPECT_NEAR(last - left, Mathf::Min(7.0f, last), 2e-3f);
        last = left;
        ++steps;
    }
    EXPECT_EQ(q, to);
    EXPECT_EQ(steps, Mathf::CeilToInt(total / 7));
}

TEST(MathQuaternion, AngleInverseAndNormalize) {
    Quaternion a = Quaternion::Euler(12, -40, 77);
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 180, 0)), 180, 1e-4f);
    // Angle measures the shorter way, so a turn of 270 reads as 90.
    EXPECT_NEAR(Quaternion::Angle(Quaternion::identity(), Quaternion::Euler(0, 270, 0)), 90, 1e-4f);
    // The cosine of half this angle differs from 1 by about 4e-9, which a float cannot hold, so an
    // arc cosine of the dot product would return 0.
    EXPECT_NEAR(Quaternion::Angle(a, a * Quaternion::Euler(0, 0.01f, 0)), 0.01f, 1e-4f);
    EXPECT_EQ(Quaternion::Angle(a, Quaternion(-a.x, -a.y, -a.z, -a.w)), 0.0f);

    Vector3 v(0.2f, -3, 7);
    EXPECT_TRUE(SameRotation(a * Quaternion::Inverse(a), Quaternion::identity()));
    EXPECT_TRUE(VecNear(Quaternion::Inverse(a) * (a * v), v, 1e-4f));
    // At length 4 the conjugate alone would give a product with w = 16; the inverse has to divide
    // by the squared length.
    Quaternion big(a.x * 4, a.y * 4, a.z * 4, a.w * 4);
    Quaternion prod = big * Quaternion::Inverse(big);
    EXPECT_TRUE(VecNear({prod.x, prod.y, prod.z}, Vector3::zero()));
    EXPECT_NEAR(prod.w, 1.0f, kTol);
    EXPECT_NEAR(Quaternion::Dot(big.normalized(), a), 1.0f, kTol);
    // All-zero quaternions stand for no rotation, and both calls answer identity instead of
    // dividing by zero.
    EXPECT_EQ(Quaternion(0, 0, 0, 0).normalized(), Quaternion::identity());
    EXPECT_EQ(Quaternion::Inverse(Quaternion(0, 0, 0, 0)), Quaternion::identity());
}

// ---- Vectors ----

TEST(MathVector3, MeasuresAndProjections) {
    // Vectors this short count as having no direction, so callers get zero rather than amplified
    // rounding noise.
    EXPECT_EQ(Vector3(1e-7f, 0, 0).normalized(), Vector3::zero());
    EXPECT_TRUE(VecNear(Vector3(3, 0, 4).normalized(), {0.6f, 0, 0.8f}));
    EXPECT_NEAR(Vector3::Angle(F(), R()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(F(), -F()), 180, 1e-4f);
    EXPECT_NEAR(Vector3::Angle(F(), Quaternion::Euler(0, 0.01f, 0) * F()), 0.01f, 1e-4f);
    EXPECT_EQ(Vector3::Angle(Vector3::zero(), F()), 0.0f);
    // The sign follows the same rule as yaw: +z towards +x about +y is positive.
    EXPECT_NEAR(Vector3::SignedAngle(F(), R(), U()), 90, 1e-4f);
    EXPECT_NEAR(Vector3::SignedAngle(F(), -R(), U()), -90, 1e-4f);
    // The second vector has length 5, so its squared length must be divided out: 15 / 25 * 5 = 3.
    EXPECT_TRUE(VecNear(Vector3::Project({2, 3, 4}, {0, 5, 0}), {0, 3, 0}));
    EXPECT_TRUE(VecNear(Vector3::ProjectOnPlane({2, 3, 4}, {0, 5, 0}), {2, 0, 4}));
    EXPECT_EQ(Vector3::Project({2, 3, 4}, Vector3::zero()), Vector3::zero());
    // The length is 5, so clamping to 2 scales by 0.4.
    EXPECT_TRUE(VecNear(Vector3::ClampMagnitude({0, 3, 4}, 2), {0, 1.2f, 1.6f}));
    EXPECT_EQ(Vector3::ClampMagnitude({0, 3, 4}, 9), Vector3(0, 3, 4));
    EXPECT_TRUE(VecNear(Vector3::Reflect({1, -1, 0}, U()), {1, 1, 0}));
    EXPECT_EQ(Vector3::Lerp({0, 0, 0}, {2, 4, 6}, 2), Vector3(2, 4, 6));
    EXPECT_EQ(Vector3::LerpUnclamped({0, 0, 0}, {2, 4, 6}, 2), Vector3(4, 8, 12));
    Vector3 v(1, 2, 3);
    v[1] = 5;
    EXPECT_EQ(v, Vector3(1, 5, 3));
    EXPECT_EQ(v[2], 3.0f);
}

TEST(MathVector3, MoveTowardsAndSmoothDampNeverOvershoot) {
    Vector3 target(3, -4, 12), p;
    // The target is 13 away, so steps of 0.7 arrive on the 19th; the limit of 100 only stops a
    // failing run.
    for (int i = 0; i < 100 && p != target; ++i) {
        Vector3 next = Vector3::MoveTowards(p, target, 0.7f);
        EXPECT_LE(Vector3::Distance(p, next), 0.7f + kTol);
        EXPECT_LT(Vector3::Distance(next, target), Vector3::Distance(p, target));
        p = next;
    }
    EXPECT_EQ(p, target);

    for (float dt : {1.0f / 60, 0.5f}) {
        Vector3 cur, vel;
        float lastDist = Vector3::Distance(cur, target);
        for (int i = 0; i < 400; ++i) {
            // The velocity is passed by reference and carries over between calls, so it must live
            // outside the loop.
            cur = Vector3::SmoothDamp(cur, target, vel, 0.2f, Mathf::Infinity, dt);
            float d = Vector3::Distance(cur, target);
            // A distance that never grows is how overshoot is ruled out in three dimensions.
            EXPECT_LE(d, lastDist + kTol);
            lastDist = d;
        }
        EXPECT_TRUE(VecNear(cur, target, 1e-3f)) << dt;
    }
    // Arriving fast lands on the target at rest instead of flying past.
    Vector3 vel = target.normalized() * 100;
    // 1.3 units remain while the speed is 100 over a 0.1 s step. Both the position and the
    // velocity must come out exact, or the next step would start moving again.
    EXPECT_EQ(Vector3::SmoothDamp(target * 0.9f, target, vel, 0.3f, Mathf::Infinity, 0.1f), target);
    EXPECT_EQ(vel, Vector3::zero());
}

// ---- Mathf ----

TEST(MathMathf, DeltaAngleIsShortestSignedStep) {
    // Each row is from, to and the expected step.
    const float cases[][3] = {
        {0, 10, 10},    {10, 0, -10},  {350, 10, 20}, {10, 350, -20}, {0, 180, 180},      {180, 0, 180},
        {0, -180, 180}, {0, 540, 180}, {720, 0, 0},   {0, 190, -170}, {-720.5f, 0, 0.5f}, {359, 1, 2},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(Mathf::DeltaAngle(c[0], c[1]), c[2], 1e-3f) << c[0] << " -> " << c[1];
    for (Vector3 e : AngleSweep(300)) {
        float d = Mathf::DeltaAngle(e.x, e.y);
        // The range is open at -180 and closed at 180, so a half turn reads as +180 whichever way
        // it was given.
        EXPECT_GT(d, -180.0f);
        EXPECT_LE(d, 180.0f);
    }
    // Halfway may come back as 0 or 360, so it is measured as a wrapped difference from 0.
    EXPECT_NEAR(Mathf::DeltaAngle(Mathf::LerpAngle(350, 10, 0.5f), 0), 0, 1e-4f);
    EXPECT_NEAR(Mathf::LerpAngle(10, 350, 0.25f), 5, 1e-4f);
}

TEST(MathMathf, WrapsAndSteps) {
    EXPECT_NEAR(Mathf::Repeat(7, 3), 1, kTol);
    // Negative input wraps upwards, unlike fmod, which would give -1.
    EXPECT_NEAR(Mathf::Repeat(-1, 3), 2, kTol);
    EXPECT_NEAR(Mathf::PingPong(4, 3), 2, kTol);
    EXPECT_NEAR(Mathf::PingPong(-1, 3), 1, kTol);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
    EXPECT_EQ(Mathf::MoveTowards(10, 0, 3), 7);
    EXPECT_EQ(Mathf::MoveTowards(0, 10, 20), 10);
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
    // The gap is 20 and the step 30, so the result is the target as given, 10 and not 370.
    EXPECT_EQ(Mathf::MoveTowardsAngle(350, 10, 30), 10);
    EXPECT_EQ(Mathf::MoveTowardsAngle(10, 350, 5), 5);
    // An empty range would divide by zero; the answer is 0.
    EXPECT_EQ(Mathf::InverseLerp(2, 2, 5), 0);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
    EXPECT_EQ(Mathf::InverseLerp(2, 4, 9), 1);
    EXPECT_EQ(Mathf::Lerp(2, 4, -1), 2);
    EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
    // Zero counts as positive, so Sign does not return 0 here, not even for negative zero.
    EXPECT_EQ(Mathf::Sign(0), 1);
    EXPECT_EQ(Mathf::Sign(-0.0f), 1);
    EXPECT_EQ(Mathf::Sign(-2), -1);
    EXPECT_TRUE(Mathf::Approximately(1, 1 + 1e-7f));
    EXPECT_FALSE(Mathf::Approximately(1, 1.001f));
    // Halves go to the even neighbour: 2.5 down to 2 and 3.5 up to 4.
    EXPECT_EQ(Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(Mathf::RoundToInt(3.5f), 4);
    EXPECT_EQ(Mathf::RoundToInt(-2.6f), -3);
    EXPECT_EQ(Mathf::FloorToInt(-0.5f), -1);
    // Converting an out-of-range float or a NaN to int is undefined in C++, so these must be
    // caught before the cast: large values stop at the int limits and NaN gives 0.
    EXPECT_EQ(Mathf::RoundToInt(1e20f), 2147483647);
    EXPECT_EQ(Mathf::FloorToInt(-1e20f), -2147483647 - 1);
    EXPECT_EQ(Mathf::CeilToInt(std::nanf("")), 0);
}

TEST(MathMathf, SmoothDampConvergesWithoutOvershoot) {
    // Small and large steps: the large one would overshoot a plain spring and must land instead.
    for (float dt : {1.0f / 60, 0.1f, 0.5f, 2.0f}) {
        float cur = 0, vel = 0;
        for (int i = 0; i < 1000 && cur != 10; ++i) {
            float next = Mathf::SmoothDamp(cur, 10, vel, 0.3f, Mathf::Infinity, dt);
            // Rising steadily and never passing 10 together mean no overshoot, whatever the step
            // size.
            EXPECT_GE(next, cur);
            EXPECT_LE(next, 10.0f);
            cur = next;
        }
        EXPECT_NEAR(cur, 10, 1e-3f) << dt;
    }
    // Arriving fast (a spring alone would fly past) lands on the target and leaves it at rest.
    float vel = 50;
    // At speed 50 a 0.1 s step could cover 5 units with only 1 left. The mirrored case below
    // checks that the landing test respects the direction of travel.
    EXPECT_EQ(Mathf::SmoothDamp(0, 1, vel, 0.3f, Mathf::Infinity, 0.1f), 1);
    EXPECT_EQ(vel, 0);
    vel = -50;
    EXPECT_EQ(Mathf::SmoothDamp(0, -1, vel, 0.3f, Mathf::Infinity, 0.1f), -1);
    EXPECT_EQ(vel, 0);
    // The speed cap holds while chasing a far target.
    float cur = 0;
    vel = 0;
    for (int i = 0; i < 300; ++i) {
        float next = Mathf::SmoothDamp(cur, 1000, vel, 0.3f, 5, 1.0f / 60);
        // Multiplying by 60 turns one step back into units per second; the extra 0.1 percent
        // covers rounding.
        EXPECT_LE((next - cur) * 60, 5 * 1.001f);
        cur = next;
    }
    // 300 steps make 5 seconds, so the cap allows 25 units. Passing 20 shows the chase really runs
    // close to the cap.
    EXPECT_GT(cur, 20);
    // A zero step moves nothing and stays finite.
    vel = 3;
    EXPECT_EQ(Mathf::SmoothDamp(4, 4, vel, 0.3f, Mathf::Infinity, 0), 4);
    EXPECT_EQ(vel, 0);
}

TEST(MathMathf, SmoothDampAngleCrossesTheSeam) {
    struct Case {
        float from, to, sign;
    };
    // The sign is that of the short way round: from -170 to 170 is -20, not +340, and 720 to 30 is
    // +30.
    for (Case c : {Case{350, 10, 1}, Case{10, 350, -1}, Case{-170, 170, -1}, Case{720, 30, 1}})
        for (float dt : {1.0f / 60, 0.5f}) {
            float cur = c.from, vel = 0;
            float left = Mathf::DeltaAngle(cur, c.to);
            ASSERT_EQ(Mathf::Sign(left), c.sign);
            for (int i = 0; i < 600; ++i) {
                cur = Mathf::SmoothDampAngle(cur, c.to, vel, 0.25f, Mathf::Infinity, dt);
                // The current angle may run outside [0, 360), for example to 370 on the way to 10,
                // so the gap is measured wrapped.
                float now = Mathf::DeltaAngle(cur, c.to);
                // Still ahead (or there), and never further than before.
                EXPECT_GE(now * c.sign, -1e-3f);
                EXPECT_LE(now * c.sign, left * c.sign + 1e-3f);
                left = now;
            }
            EXPECT_NEAR(left, 0, 1e-3f) << c.from << " -> " << c.to;
        }
}

// ---- Rect, Matrix4x4 ----

TEST(MathRect, ContainsMinInclusiveMaxExclusive) {
    // Position then size: x runs from 10 up to 40 and y from 20 up to 60, with the far edges left
    // out.
    Rect r{10, 20, 30, 40};
    const std::pair<Vector2, bool> cases[] = {
        {{10, 20}, true},  {{39.99f, 59.99f}, true}, {{40, 30}, false},
        {{20, 60}, false}, {{9.99f, 30}, false},     {{25, 35}, true},
    };
    for (auto [p, in] : cases)
        EXPECT_EQ(r.Contains(p), in) << p.x << ", " << p.y;
    // Rectangles that merely share an edge do not overlap, in line with the exclusive far edge;
    // the next one shares a 1 by 1 corner.
    EXPECT_FALSE(r.Overlaps({40, 20, 5, 5}));
    EXPECT_TRUE(r.Overlaps({39, 59, 5, 5}));
}

TEST(MathMatrix, TrsAgreesWithQuaternionAndInverts) {
    struct Case {
        Vector3 t;
        Vector3 euler;
        Vector3 s;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1, 2, 3}, {0, 90, 0}, {1, 1, 1}},
        {{-5, 0.5f, 8}, {30, -60, 120}, {2, 0.5f, 3}},
        {{0, 0, 0}, {90, 0, 0}, {-1, 1, 1}},
    };
    const Vector3 points[] = {{0, 0, 0}, {1, 0, 0}, {0.3f, -2, 5}};
    for (const auto& c : cases) {
        Quaternion q = Quaternion::Euler(c.euler);
        Matrix4x4 m = Matrix4x4::TRS(c.t, q, c.s);
        // A rotation keeps volume, so the determinant is the product of the scales: 2 * 0.5 * 3 =
        // 3, and -1 for the mirrored row.
        EXPECT_NEAR(m.determinant(), c.s.x * c.s.y * c.s.z, 1e-4f);
        Matrix4x4 inv = m.inverse();
        Matrix4x4 id = m * inv;
        for (int i = 0; i < 16; ++i)
            EXPECT_NEAR(id.m[i], Matrix4x4::identity().m[i], 1e-5f) << i;
        for (Vector3 p : points) {
            // A point is scaled, then rotated, then moved; a vector, checked next, skips the move.
            EXPECT_TRUE(VecNear(m.MultiplyPoint(p), c.t + q * Vector3::Scale(c.s, p), 1e-4f));
            EXPECT_TRUE(VecNear(m.MultiplyVector(p), q * Vector3::Scale(c.s, p), 1e-4f));
            EXPECT_TRUE(VecNear(inv.MultiplyPoint(m.MultiplyPoint(p)), p, 1e-4f));
        }
    }
    // Column-major: translation sits in elements 12..14.
    Matrix4x4 t = Matrix4x4::Translate({1, 2, 3});
    EXPECT_EQ(t.m[12], 1);
    EXPECT_EQ(t.m[13], 2);
    EXPECT_EQ(t.m[14], 3);
    // Arguments are row then column, so (0, 3) is element 3 * 4 + 0 = 12.
    EXPECT_EQ(t(0, 3), 1);
    // Products apply the right operand first.
    Matrix4x4 a = Matrix4x4::TRS({1, 0, 0}, Quaternion::Euler(0, 90, 0), {2, 2, 2});
    Matrix4x4 b = Matrix4x4::TRS({0, 3, 0}, Quaternion::Euler(45, 0, 10), {1, 3, 1});
    Vector3 p(1, 2, 3);
    EXPECT_TRUE(VecNear((a * b).MultiplyPoint(p), a.MultiplyPoint(b.MultiplyPoint(p)), 1e-4f));
    // Flattening y loses information and leaves determinant 0. The inverse then answers the zero
    // matrix, which callers can test for.
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero());
}

TEST(MathMatrix, GeneralInverseAndProjectiveDivide) {
    Matrix4x4 m;
    // Listed column by column, so the bottom row is 1, 0, 2, 3. As it is not 0, 0, 0, 1, an
    // inverse that assumes a plain move, turn and scale would fail.
    const float values[16] = {2, 0.5f, 0, 1, -1, 3, 0.25f, 0, 0, 1, 4, 2, 0.5f, -2, 1, 3};
    for (int i = 0; i < 16; ++i)
        m.m[i] = values[i];
    // The inverse stands on the left here, while the TRS test has it on the right.
    Matrix4x4 id = m.inverse() * m;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(id.m[i], Matrix4x4::identity().m[i], 1e-5f) << i;
    EXPECT_EQ(m.transpose()(1, 0), m(0, 1));
    Vector3 p(0.5f, 1, -1);
    Vector3 h = m.MultiplyPoint3x4(p);
    // The bottom row gives w = 0.5 + 0 - 2 + 3 = 1.5. MultiplyPoint has to divide by it, and
    // MultiplyPoint3x4 leaves that out.
    float w = m(3, 0) * p.x + m(3, 1) * p.y + m(3, 2) * p.z + m(3, 3);
    EXPECT_TRUE(VecNear(m.MultiplyPoint(p), h / w));
}

} // namespace
} // namespace rb
