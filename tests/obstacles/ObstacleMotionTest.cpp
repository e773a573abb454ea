// The obstacle motion scripts on a fixture world: the pendulum swing and its worked figures, the
// steady turns, the orbit about a bomb, the drifting block, the belt and the turntable.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "obstacles/BomdRotate.h"
#include "obstacles/Hammer.h"
#include "obstacles/Move.h"
#include "obstacles/MovingMesh.h"
#include "obstacles/Pendulum.h"
#include "obstacles/Rotate.h"
#include "obstacles/RotateCar.h"
#include "obstacles/RotatingBar.h"
#include "obstacles/Rotation.h"
#include "obstacles/Rotation1.h"
#include "obstacles/Rotation2.h"
#include "obstacles/vPendulum.h"
#include "platform/core/Reflection.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

namespace rb {
namespace {

constexpr float kDt = test::World::kDt;

// Degrees between two orientations.
float Apart(Quaternion a, Quaternion b) {
    return Quaternion::Angle(a, b);
}

Quaternion Euler(float x, float y, float z) {
    return Quaternion::Euler(x, y, z);
}

// Both pendulum types swing alike.
template <class P>
void ExpectPendulumSwing() {
    test::World w;
    GameObject* o = w.Create("Pendulum");
    o->transform().SetEulerAngles({10, 40, 0});
    auto* p = o->AddComponent<P>();
    EXPECT_EQ(p->angle, 90.0f);
    EXPECT_EQ(p->speed, 1.5f);
    const Quaternion rest = Euler(10, 40, 0);
    EXPECT_LT(Apart(p->qStart, Euler(10, 40, 90)), 0.05f);
    EXPECT_LT(Apart(p->qEnd, Euler(10, 40, -90)), 0.05f);

    struct Row {
        float t; // startTime after the step, seconds
        Quaternion expected;
    };
    const Row rows[] = {
        {0.0f, Euler(10, 40, -90)},   // the start: rest turned by -angle
        {1.047f, rest},               // a quarter period: through rest
        {2.094f, Euler(10, 40, 90)},  // half a period: +angle
        {3.1416f, rest},              // three quarters: through rest on the way back
        {4.189f, Euler(10, 40, -90)}, // a whole period: back at -angle
        // An eighth: factor (sin(3π/4) + 1) / 2 = 0.854 toward the start. Not halfway in angle:
        // interpolating ends half a turn apart, 2·atan(0.146 / 0.854) = 19.5° off -angle.
        {0.5236f, Euler(10, 40, -70.53f)},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        // One physics step lands startTime on r.t.
        p->startTime = r.t - Time::fixedDeltaTime;
        p->FixedUpdate();
        EXPECT_NEAR(p->startTime, r.t, 1e-5f);
        EXPECT_LT(Apart(o->transform().rotation(), r.expected), 0.5f);
    }
}

TEST(ObstacleMotionTest, PendulumSwingsThroughRestBetweenPlusAndMinusAngle) {
    ExpectPendulumSwing<Pendulum>();
}

TEST(ObstacleMotionTest, VPendulumIsTheSameSwing) {
    ExpectPendulumSwing<vPendulum>();
}

TEST(ObstacleMotionTest, PendulumSwingsThroughTheBottomWhateverItsRestRoll) {
    // 90° each side puts the two ends half a turn apart; the swing must still pass rest, never
    // the top. Rest rolls whose ends' dot product rounds either way (43, 57, 87, 106, 270 round
    // below zero, where a shortest-way interpolation goes over the top).
    const float rolls[] = {0, 30, 43, 44, 57, 87, 106, 115, 170, 200, 270, 330};
    for (float roll : rolls) {
        SCOPED_TRACE(roll);
        test::World w;
        GameObject* o = w.Create("Pendulum");
        o->transform().SetEulerAngles({0, 0, roll});
        auto* p = o->AddComponent<Pendulum>();
        p->startTime = Mathf::PI / 2.0f / p->speed - Time::fixedDeltaTime;
        p->FixedUpdate();
        EXPECT_LT(Apart(o->transform().rotation(), Euler(0, 0, roll)), 0.5f);
    }
}

TEST(ObstacleMotionTest, SwingBlendsTheEndsThroughRestWithoutTheShortestWayFlip) {
    struct Case {
        const char* what;
        Quaternion a, b;
        float f;
        Quaternion expected;
    };
    const Quaternion rest = Euler(20, 50, 10);
    auto turned = [&](float z) { return rest * Euler(0, 0, z); };
    auto negated = [](Quaternion q) { return Quaternion{-q.x, -q.y, -q.z, -q.w}; };
    const Case cases[] = {
        {"f 0 is the first end", turned(90), turned(-90), 0.0f, turned(90)},
        {"f 1 is the second end", turned(90), turned(-90), 1.0f, turned(-90)},
        {"halfway between ends half a turn apart is rest", turned(90), turned(-90), 0.5f, rest},
        // 240° apart through rest: a shortest-way blend would pass rest turned by 180° instead.
        {"halfway between ends 240° apart is still rest", turned(120), turned(-120), 0.5f, rest},
        {"a narrow swing, halfway", turned(20), turned(-20), 0.5f, rest},
        // Weights, not angles: a quarter of the way across ends half a turn apart is
        // 2·atan(1/3) = 36.87° from the first end.
        {"a quarter of the way", turned(90), turned(-90), 0.25f, turned(90 - 36.87f)},
        // The same turn written with opposite signs cancels halfway; the first end is kept.
        {"opposite signs of one turn, halfway", rest, negated(rest), 0.5f, rest},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        const Quaternion q = Pendulum::Swing(k.a, k.b, k.f);
        EXPECT_NEAR(Quaternion::Dot(q, q), 1.0f, 1e-5f) << "normalised";
        EXPECT_LT(Apart(q, k.expected), 0.05f);
    }
}

TEST(ObstacleMotionTest, SwingFactorRunsFromOneToZeroAndBack) {
    struct Case {
        float seconds, rate, factor;
    };
    const Case cases[] = {
        {0.0f, 1.5f, 1.0f},                 // the start (-angle)
        {Mathf::PI / 3.0f, 1.5f, 0.5f},     // a quarter period: rest
        {2.0f * Mathf::PI / 3.0f, 1.5f, 0}, // half a period: +angle
        {4.0f * Mathf::PI / 3.0f, 1.5f, 1}, // a whole period
        {Mathf::PI / 2.0f, 1.0f, 0.5f},     // another rate, another period
        {10.0f, 0.0f, 1.0f},                // no speed: it stays at its start
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.seconds << " s at " << k.rate);
        EXPECT_NEAR(Pendulum::SwingFactor(k.seconds, k.rate), k.factor, 1e-5f);
    }
    // The component poses itself by exactly these two, so predictions of its pose match it.
    test::World w;
    GameObject* o = w.Create("Pendulum");
    o->transform().SetEulerAngles({0, 30, 200});
    auto* p = o->AddComponent<Pendulum>();
    for (float t : {0.3f, 1.0f, 2.5f, 3.9f}) {
        SCOPED_TRACE(t);
        p->startTime = t - Time::fixedDeltaTime;
        p->FixedUpdate();
        const Quaternion predicted =
            Pendulum::Swing(p->qStart, p->qEnd, Pendulum::SwingFactor(p->startTime, p->speed));
        EXPECT_LT(Apart(o->transform().rotation(), predicted), 0.01f);
    }
}

TEST(ObstacleMotionTest, PendulumRotationWrapsTheRollOnce) {
    struct Case {
        float restZ, add, z; // z: the Euler z the orientation is built from
    };
    const Case cases[] = {
        {170, 20, -170},  // 190 > 180: one turn back
        {170, -20, 150},  // in range: as is
        {0, 90, 90},      // rest at 0
        {0, -90, -90},    // below 0 but not below -180
        {300, 90, 30},    // 390: one turn back
        {10, -200, -190}, // -190 < -180 ... after +360 reads 170
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << k.restZ << " + " << k.add);
        test::World w;
        GameObject* o = w.Create("Pendulum");
        o->transform().SetEulerAngles({0, 0, k.restZ});
        auto* p = o->AddComponent<Pendulum>();
        EXPECT_LT(Apart(p->PendulumRotation(k.add), Euler(0, 0, k.z)), 0.05f);
    }
}

TEST(ObstacleMotionTest, PendulumWorkedExampleAt170WithTwenty) {
    test::World w;
    GameObject* o = w.Create("Pendulum");
    o->transform().SetEulerAngles({0, 0, 170});
    // The angle is scene data, filled before creation: build the object inactive, set, activate.
    o->SetActive(false);
    auto* p = o->AddComponent<Pendulum>();
    p->angle = 20;
    o->SetActive(true);
    EXPECT_NEAR(p->qStart.eulerAngles().z, 190.0f, 0.05f) << "-170 reads back as 190";
    EXPECT_NEAR(p->qEnd.eulerAngles().z, 150.0f, 0.05f);
    // Mid-swing it passes its rest at 170, not the far side.
    p->startTime = Mathf::PI / 2.0f / p->speed - Time::fixedDeltaTime;
    p->FixedUpdate();
    EXPECT_NEAR(o->transform().eulerAngles().z, 170.0f, 0.2f);
}

TEST(ObstacleMotionTest, PendulumRunsOnPhysicsStepsAndStopsWhilePaused) {
    test::World w;
    GameObject* o = w.Create("Pendulum");
    auto* p = o->AddComponent<Pendulum>();
    w.RunFor(1.0f);
    EXPECT_NEAR(p->startTime, 1.0f, Time::fixedDeltaTime + 1e-4f);
    const float phase = p->startTime;
    const Quaternion pose = o->transform().rotation();
    Time::timeScale = 0.0f;
    w.RunFor(1.0f);
    EXPECT_EQ(p->startTime, phase);
    EXPECT_EQ(o->transform().rotation(), pose);
    Time::timeScale = 1.0f;
}

TEST(ObstacleMotionTest, ResetTimerRestartsFromTheStartOneStepOn) {
    test::World w;
    GameObject* o = w.Create("Pendulum");
    auto* p = o->AddComponent<Pendulum>();
    w.RunFor(1.3f);
    p->resetTimer();
    EXPECT_EQ(p->startTime, 0.0f);
    p->FixedUpdate();
    EXPECT_EQ(p->startTime, Time::fixedDeltaTime);
    const float f = (std::sin(Time::fixedDeltaTime * p->speed + Mathf::PI / 2) + 1) * 0.5f;
    // Just off -angle, by the swing of one step.
    EXPECT_LT(Apart(o->transform().rotation(), Quaternion::Lerp(p->qStart, p->qEnd, f)), 0.05f);
    EXPECT_LT(Apart(o->transform().rotation(), Euler(0, 0, -90)), 0.1f);
    EXPECT_EQ(TypeRegistry::Get().Find("vPendulum")->FindOp("resetTimer")->arg, ArgKind::None);
}

TEST(ObstacleMotionTest, SteadyTurnsPerSecond) {
    struct Case {
        const char* what;
        void (*add)(GameObject&);
        Quaternion start;
        Quaternion afterOneSecond;
    };
    // Turned objects start tilted so that own and world axes differ.
    const Quaternion tilt = Euler(0, 90, 0);
    const Case cases[] = {
        {"Rotate, yAmount 3: 30°/s about own z", [](GameObject& o) { o.AddComponent<Rotate>()->yAmount = 3; },
         tilt, tilt * Euler(0, 0, 30)},
        {"RotatingBar, speed 2, (0, 45, 0): 90°/s about own y",
         [](GameObject& o) {
             auto* b = o.AddComponent<RotatingBar>();
             b->speed = 2;
             b->y = 45;
         },
         Euler(30, 0, 0), Euler(30, 0, 0) * Euler(0, 90, 0)},
        {"RotatingBar, speed 1, (0, 0, -20): -20°/s about own z",
         [](GameObject& o) {
             auto* b = o.AddComponent<RotatingBar>();
             b->speed = 1;
             b->z = -20;
         },
         tilt, tilt * Euler(0, 0, -20)},
        {"RotatingBar with zero speed stands still",
         [](GameObject& o) {
             auto* b = o.AddComponent<RotatingBar>();
             b->x = b->y = b->z = 10;
         },
         tilt, tilt},
        {"Rotate with zero yAmount stands still", [](GameObject& o) { o.AddComponent<Rotate>(); }, tilt,
         tilt},
        {"Rotation: 15°/s about world x", [](GameObject& o) { o.AddComponent<Rotation>(); }, tilt,
         Quaternion::AngleAxis(15, Vector3::right()) * tilt},
        {"Rotation1: 15°/s about world z", [](GameObject& o) { o.AddComponent<Rotation1>(); }, tilt,
         Quaternion::AngleAxis(15, Vector3::forward()) * tilt},
        {"Rotation2: -15°/s about world z", [](GameObject& o) { o.AddComponent<Rotation2>(); }, tilt,
         Quaternion::AngleAxis(-15, Vector3::forward()) * tilt},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World w;
        GameObject* o = w.Create("Obstacle");
        o->transform().SetRotation(k.start);
        k.add(*o);
        w.Frames(60);
        EXPECT_LT(Apart(o->transform().rotation(), k.afterOneSecond), 0.05f);
        // Paused: nothing turns.
        const Quaternion held = o->transform().rotation();
        Time::timeScale = 0.0f;
        w.Frames(30);
        EXPECT_EQ(o->transform().rotation(), held);
        Time::timeScale = 1.0f;
    }
}

// Objects of one script at different rates (zero and minus zero among them) turn in one world,
// each frame after frame exactly as the turn worked out afresh for it would take it, to the bit.
TEST(ObstacleMotionTest, SteadyTurnsAtMixedRatesTurnEachByItsOwnRate) {
    struct Case {
        const char* what;
        void (*add)(GameObject&, int i);
        void (*turn)(Transform&, int i); // one frame's turn, by hand
    };
    static const float kRates[] = {3.0f, -2.0f, 0.0f, -0.0f, 3.0f};
    const Case cases[] = {
        {"Rotate", [](GameObject& o, int i) { o.AddComponent<Rotate>()->yAmount = kRates[i]; },
         [](Transform& t, int i) {
             t.Rotate(Quaternion::Euler(Vector3{0.0f, 0.0f, kRates[i] * 10.0f * kDt}), Space::Self);
         }},
        {"RotatingBar",
         [](GameObject& o, int i) {
             auto* b = o.AddComponent<RotatingBar>();
             b->speed = 2 - i;
             b->x = 1;
             b->y = 45;
         },
         [](Transform& t, int i) {
             const float step = static_cast<float>(2 - i) * kDt;
             t.Rotate(Quaternion::Euler(Vector3{step, 45.0f * step, 0.0f}), Space::Self);
         }},
        {"Rotation and Rotation2",
         [](GameObject& o, int i) {
             if (i % 2)
                 o.AddComponent<Rotation2>();
             else
                 o.AddComponent<Rotation>();
         },
         [](Transform& t, int i) {
             t.Rotate(i % 2 ? Quaternion::AngleAxis(-15.0f * kDt, Vector3::forward())
                            : Quaternion::AngleAxis(15.0f * kDt, Vector3::right()),
                      Space::World);
         }},
    };
    auto bits = [](Quaternion q) {
        return std::array<uint32_t, 4>{std::bit_cast<uint32_t>(q.x), std::bit_cast<uint32_t>(q.y),
                                       std::bit_cast<uint32_t>(q.z), std::bit_cast<uint32_t>(q.w)};
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        test::World w;
        const Quaternion tilt = Euler(20, 90, 0);
        std::vector<GameObject*> turned, byHand;
        for (int i = 0; i < 5; ++i) {
            turned.push_back(w.Create("Obstacle"));
            turned.back()->transform().SetRotation(tilt);
            k.add(*turned.back(), i);
            byHand.push_back(w.Create("ByHand"));
            byHand.back()->transform().SetRotation(tilt);
        }
        for (int f = 0; f < 40; ++f) {
            w.Frame();
            for (int i = 0; i < 5; ++i) {
                k.turn(byHand[static_cast<std::size_t>(i)]->transform(), i);
                ASSERT_EQ(bits(turned[static_cast<std::size_t>(i)]->transform().localRotation()),
                          bits(byHand[static_cast<std::size_t>(i)]->transform().localRotation()))
                    << "object " << i << ", frame " << f;
            }
        }
    }
}

TEST(ObstacleMotionTest, RotateCarTurnsPerFrameAndWhilePaused) {
    struct Case {
        float timeScale;
        float dt;
        int frames;
        float degrees;
    };
    const Case cases[] = {
        {1.0f, kDt, 60, 12.0f},      // 0.2° a frame: 12°/s at 60 frames per second
        {0.0f, kDt, 60, 12.0f},      // paused: keeps turning
        {1.0f, 1 / 30.0f, 30, 6.0f}, // half the frame rate, half the turn per second
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << k.timeScale << ", dt " << k.dt);
        test::World w;
        GameObject* o = w.Create("Turntable");
        o->transform().SetEulerAngles({10, 0, 0});
        o->AddComponent<RotateCar>();
        Time::timeScale = k.timeScale;
        w.Frames(k.frames, k.dt);
        Time::timeScale = 1.0f;
        EXPECT_LT(Apart(o->transform().rotation(), Euler(10, k.degrees, 0)), 0.05f) << "about world y";
    }
}

TEST(ObstacleMotionTest, MoveDriftsAlongItsOwnForward) {
    test::World w;
    GameObject* o = w.Create("Block");
    o->transform().SetPosition({1, 2, 3});
    o->transform().SetEulerAngles({0, 90, 0}); // own forward is world +x
    o->AddComponent<Move>();
    w.Frames(120);
    const Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 2.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);
}

TEST(ObstacleMotionTest, MovingMeshScrollsWithElapsedGameTime) {
    test::World w;
    GameObject* o = w.Create("Belt");
    auto* r = o->AddComponent<MeshRenderer>();
    auto* belt = o->AddComponent<MovingMesh>();
    belt->renderer = r;
    w.RunFor(10.0f);
    EXPECT_NEAR(belt->Offset, 5.0f, 1e-3f);
    EXPECT_NEAR(r->material.mainTextureOffset.x, 5.0f, 1e-3f);
    EXPECT_EQ(r->material.mainTextureOffset.y, 0.0f);
    Time::timeScale = 0.0f;
    w.RunFor(2.0f);
    Time::timeScale = 1.0f;
    EXPECT_NEAR(belt->Offset, 5.0f, 1e-3f) << "paused: game time stands";

    belt->Scroll = 0.0f; // stands still
    w.Frames(10);
    EXPECT_EQ(belt->Offset, 0.0f);
    EXPECT_EQ(r->material.mainTextureOffset.x, 0.0f);
}

TEST(ObstacleMotionTest, MovingMeshWithoutARendererKeepsCounting) {
    test::World w;
    auto* belt = w.Create("Belt")->AddComponent<MovingMesh>();
    w.RunFor(1.0f);
    EXPECT_NEAR(belt->Offset, 0.5f, 1e-3f);
}

TEST(ObstacleMotionTest, BomdRotateOrbitsTheBombUntilItIsDestroyed) {
    test::World w;
    GameObject* bomb = w.Create("Bomb");
    bomb->SetTag("Bomb");
    bomb->transform().SetPosition({5, 1, 5});
    GameObject* o = w.Create("Spark");
    o->transform().SetPosition({7, 3, 5}); // 2 m along +x from the bomb, 2 m above
    auto* orbit = o->AddComponent<BomdRotate>();
    ASSERT_EQ(orbit->bomb.get(), bomb);

    // 200°/s: after 0.45 s it has gone 90° about world y (+x turns toward -z).
    w.Frames(27);
    Vector3 p = o->transform().position();
    EXPECT_NEAR(p.x, 5.0f, 1e-3f);
    EXPECT_NEAR(p.y, 3.0f, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-3f);
    EXPECT_LT(Apart(o->transform().rotation(), Euler(0, 90, 0)), 0.05f) << "turns as it goes";

    Destroy(bomb);
    w.Frame(); // the bomb goes at the end of this frame
    const Vector3 stopped = o->transform().position();
    w.Frames(30);
    EXPECT_FALSE(orbit->bomb);
    EXPECT_EQ(o->transform().position(), stopped);
}

TEST(ObstacleMotionTest, BomdRotateWithoutABombStandsStill) {
    test::World w;
    GameObject* o = w.Create("Spark");
    o->transform().SetPosition({1, 0, 0});
    o->AddComponent<BomdRotate>();
    w.Frames(30);
    EXPECT_EQ(o->transform().position(), (Vector3{1, 0, 0}));
}

TEST(ObstacleMotionTest, HammerReadsItsHeadColourOnceAfterTheDelayAndMovesNothing) {
    test::World w;
    GameObject* head = w.Create("Head");
    head->AddComponent<MeshRenderer>()->material.color = Color{0.2f, 0.4f, 0.6f, 1};
    GameObject* o = w.Create("Hammer");
    o->SetActive(false);
    auto* h = o->AddComponent<Hammer>();
    h->CubeTrans3 = head;
    h->timeDelay = 1.0f;
    h->speed = 5;
    h->x = 1;
    o->SetActive(true);
    EXPECT_TRUE(h->IsInvoking());
    w.RunFor(0.9f);
    EXPECT_EQ(h->headColour(), Color::white());
    w.RunFor(0.2f);
    EXPECT_EQ(h->headColour(), (Color{0.2f, 0.4f, 0.6f, 1}));
    EXPECT_FALSE(h->IsInvoking());
    EXPECT_EQ(o->transform().rotation(), Quaternion::identity());
    EXPECT_EQ(o->transform().position(), Vector3::zero());
}

} // namespace
} // namespace rb
