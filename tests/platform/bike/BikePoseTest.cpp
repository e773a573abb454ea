// The moving parts of a shipped bike follow the ride: the wheels turn at the ground speed, the fork
// with the steering and the front suspension, the rider leans with the bike, tucks under boost,
// stands up for a landing and leaves the bike tumbling on a crash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeTestSupport.h"
#include "platform/bike/EngineSound.h"
#include "platform/core/Transform.h"

namespace rb {
namespace {

using test::BikeRig;

BikeSettings Shipped(const char* name) {
    for (const BikeSettings& b : test::ShippedBikes())
        if (b.name == name) return b;
    ADD_FAILURE() << "no shipped bike " << name;
    return {};
}

// The turn of a wheel about its axle in degrees: the angle of its local forward in the bike's
// y-z plane (0 forward, growing as the front goes down).
float SpinAngle(const Transform& wheel) {
    const Vector3 f = wheel.localRotation() * Vector3::forward();
    return std::atan2(-f.y, f.z) * Mathf::Rad2Deg;
}

// The steering turn, from the axle's direction (which the wheel's spin leaves alone).
float Yaw(const Quaternion& q) {
    const Vector3 axle = q * Vector3::right();
    return std::atan2(-axle.z, axle.x) * Mathf::Rad2Deg;
}

TEST(BikePoseTest, WheelsTurnAtTheGroundSpeedEachWay) {
    for (float throttle : {1.0f, -1.0f}) {
        BikeRig r(Shipped("Racer"));
        if (throttle > 0)
            r.control->accelFwd = 1;
        else
            r.control->accelBack = -1;
        r.w.RunFor(throttle > 0 ? 2.0f : 4.0f);
        Transform* wheels[2] = {&r.control->bikeSetting.frontWheel->transform(),
                                &r.control->bikeSetting.rearWheel->transform()};
        float turned[2] = {0, 0}, last[2] = {SpinAngle(*wheels[0]), SpinAngle(*wheels[1])};
        float travelled = 0;
        for (int i = 0; i < 60; ++i) {
            const Vector3 before = r.bike->transform().position();
            r.w.Frame();
            travelled += Vector3::Dot(r.bike->transform().position() - before, r.bike->transform().forward());
            for (int k = 0; k < 2; ++k) {
                const float now = SpinAngle(*wheels[k]);
                turned[k] += Mathf::DeltaAngle(last[k], now);
                last[k] = now;
            }
        }
        ASSERT_GT(std::fabs(travelled), 1.5f) << throttle;
        const float expected = travelled / r.control->bikeSetting.wheelRadius * Mathf::Rad2Deg;
        for (int k = 0; k < 2; ++k)
            EXPECT_NEAR(turned[k], expected, std::fabs(expected) * 0.05f)
                << "wheel " << k << " throttle " << throttle;
    }
}

TEST(BikePoseTest, TheForkTurnsWithTheSteeringAndRidesWithTheFrontWheel) {
    BikeRig r(Shipped("Enduro"));
    Transform& fork = r.control->bikeSetting.fork->transform();
    Transform& front = r.control->bikeSetting.frontWheel->transform();
    r.control->accelFwd = 0.4f;
    r.w.RunFor(1.0f);
    for (float steer : {-1.0f, 0.0f, 1.0f}) {
        r.control->steerAmount = steer;
        r.w.RunFor(0.6f);
        SCOPED_TRACE(steer);
        EXPECT_NEAR(Yaw(fork.localRotation()), Yaw(front.localRotation()), 0.01f)
            << "the wheel turns with it";
        if (steer != 0)
            EXPECT_GT(Yaw(fork.localRotation()) * steer, 4.0f) << "turned the steered way";
        else
            EXPECT_NEAR(Yaw(fork.localRotation()), 0.0f, 0.5f);
        EXPECT_NEAR((fork.localPosition() - front.localPosition()).magnitude(), 0.0f, 1e-5f)
            << "sprung with it";
    }
}

TEST(BikePoseTest, TheRiderLeansWithTheBikeIntoATurnAndTucksUnderBoost) {
    BikeRig r(Shipped("Roadster"));
    Transform& rider = r.control->bikeSetting.bikerMan->transform();
    Transform* upper = rider.Find("Upper");
    ASSERT_NE(upper, nullptr);
    r.control->accelFwd = 0.6f;
    r.w.RunFor(2.0f);
    r.control->steerAmount = 0.5f;
    r.w.RunFor(1.0f);
    // Lean: how far each one's up tips toward the bike's right, the horizontal side of its heading.
    const Vector3 side = Vector3::Cross(Vector3::up(), r.bike->transform().forward()).normalized();
    const float bikeLean = Vector3::Dot(r.bike->transform().up(), side);
    const float riderLean = Vector3::Dot(rider.up(), side);
    ASSERT_GT(bikeLean, 0.05f) << "a right turn leans the bike right";
    EXPECT_GT(riderLean, bikeLean) << "the rider leans with it, a little further";
    EXPECT_LT(riderLean, bikeLean + 0.3f);
    EXPECT_NEAR((upper->localRotation() * Vector3::up()).y, 1.0f, 1e-3f) << "sitting up before the boost";

    r.control->steerAmount = 0;
    r.control->accelFwd = 1;
    r.control->shift = true;
    r.w.RunFor(0.5f);
    ASSERT_TRUE(r.control->boosting());
    const Vector3 bent = upper->localRotation() * Vector3::up();
    EXPECT_GT(bent.z, std::sin(10.0f * Mathf::Deg2Rad)) << "tucked forward";
    EXPECT_TRUE(r.bike->transform().Find("NitroFlame")->gameObject().activeSelf()) << "the nitro flame burns";
    EXPECT_TRUE(r.bike->transform().Find("Dust")->gameObject().activeSelf()) << "dust at speed";
    r.control->shift = false;
    r.w.RunFor(0.6f);
    EXPECT_NEAR((upper->localRotation() * Vector3::up()).y, 1.0f, 1e-3f) << "up again after it";
    EXPECT_FALSE(r.bike->transform().Find("NitroFlame")->gameObject().activeSelf()) << "and out after it";
}

// The engine's pitch follows the revs (dropping at a gear change), its loudness the throttle; the
// tyres hiss under the hand brake at speed; a landing after a flight thuds.
TEST(BikeSoundTest, TheEngineFollowsTheRevsAndTheThrottle) {
    BikeRig r(Shipped("Racer"));
    EngineSound* sound = r.bike->GetComponent<EngineSound>();
    ASSERT_NE(sound, nullptr);
    AudioSource* engine = sound->engine.get();
    ASSERT_NE(engine, nullptr);
    r.w.RunFor(0.5f);
    const float idlePitch = engine->pitch, idleVolume = engine->volume;
    EXPECT_NEAR(idlePitch, sound->idlePitch, 0.05f);
    r.control->accelFwd = 1;
    float lastPitch = idlePitch;
    int drops = 0;
    for (int i = 0; i < 360; ++i) {
        const int gear = r.control->currentGear;
        r.w.Frame();
        if (r.control->currentGear > gear && gear > 0) drops += engine->pitch < lastPitch;
        lastPitch = engine->pitch;
    }
    EXPECT_GT(engine->volume, idleVolume + 0.2f) << "louder on the throttle";
    EXPECT_GT(drops, 0) << "the pitch drops as the gearbox shifts up";
    EXPECT_GT(engine->pitch, idlePitch);
    EXPECT_FALSE(sound->skid->isPlaying());
    r.control->accelFwd = 0;
    r.control->brake = true;
    r.w.Frame();
    EXPECT_TRUE(sound->skid->isPlaying()) << "hand brake at speed";
    r.control->brake = false;
    r.w.Frame();
    EXPECT_FALSE(sound->skid->isPlaying());
}

TEST(BikeSoundTest, ALandingAfterAFlightThuds) {
    BikeRig r(Shipped("Enduro"));
    EngineSound* sound = r.bike->GetComponent<EngineSound>();
    // A bike built into a live scene plays its sources once as they are made (before their fields
    // arrive); headless a clip lasts AudioClips::kUnknownLength.
    r.w.RunFor(1.2f);
    EXPECT_FALSE(sound->landing->isPlaying());
    r.bike->transform().SetPosition({0, 3, 0}); // dropped from 3 m
    r.body->SetVelocity({0, 0, 0});
    bool landed = false;
    for (int i = 0; i < 120 && !landed; ++i) {
        r.w.Frame();
        landed = sound->landing->isPlaying();
    }
    EXPECT_TRUE(landed);
}

// Dropped from 2 m: the rider stands on the pegs in the air, the knees give on the touchdown, the
// rider stays up a moment after it and sits down again, boots on the pegs and gloves on the grips
// all the while (a chopper's feet-forward rider rises least).
TEST(BikePoseTest, TheRiderStandsUpForALandingAndSitsDownAfter) {
    float highest = 0;
    for (const BikeSettings& settings : test::ShippedBikes()) {
        SCOPED_TRACE(settings.name);
        BikeRig r(settings);
        auto* anim = r.bike->GetComponent<BikeAnimation>();
        Transform& bike = r.bike->transform();
        Transform& rider = r.control->bikeSetting.bikerMan->transform();
        Transform& legs = *rider.Find("Legs");
        Transform& upper = *rider.Find("Upper");
        const Vector3 pegs{settings.pegs[0], settings.pegs[1], settings.pegs[2]};
        const Vector3 grips{settings.grips[0], settings.grips[1], settings.grips[2]};
        float worstFoot = 0, worstHand = 0;
        r.w.RunFor(1.5f);
        EXPECT_NEAR(anim->hipHeight(), 0.0f, 0.01f) << "seated on the road";
        bike.SetPosition(bike.position() + Vector3(0, 2, 0));
        r.body->SetVelocity({0, 0, 0});
        float inAir = 0, atTouchdown = 0, lowest = 1, highestAfter = -1;
        float touchdown = -1;
        // At the game's frame rate, so frames hold one physics step or none or two.
        for (float t = 0; t < 3.0f; t += Time::deltaTime) {
            r.w.Frame(1.0f / 60.0f);
            // Each in the bike's space, across its side plane (the rider's x is not moved).
            const Vector3 foot = bike.InverseTransformPoint(legs.TransformPoint(anim->feet));
            const Vector3 hand = bike.InverseTransformPoint(upper.TransformPoint(anim->hands));
            worstFoot = std::max(worstFoot, Vector2(foot.y - pegs.y, foot.z - pegs.z).magnitude());
            worstHand = std::max(worstHand, Vector2(hand.y - grips.y, hand.z - grips.z).magnitude());
            const float hip = anim->hipHeight();
            if (touchdown < 0) {
                if (r.control->wheelsOnGround() == 0)
                    inAir = std::max(inAir, hip);
                else if (t > 0.1f)
                    touchdown = t, atTouchdown = hip;
            } else if (t - touchdown < 0.2f) {
                lowest = std::min(lowest, hip);
            } else if (t - touchdown < 0.6f) {
                highestAfter = std::max(highestAfter, hip);
            }
        }
        ASSERT_GT(touchdown, 0.4f) << "flew before landing";
        EXPECT_GT(inAir, 0.04f) << "stood up in the air";
        EXPECT_LT(lowest, atTouchdown - 0.05f) << "the knees gave on the touchdown";
        EXPECT_GT(highestAfter, 0.04f) << "up again after it";
        EXPECT_NEAR(anim->hipHeight(), 0.0f, 0.01f) << "and seated again";
        EXPECT_LT(worstFoot, 0.03f) << "boots on the pegs";
        EXPECT_LT(worstHand, 0.03f) << "gloves on the grips";
        highest = std::max(highest, inAir);
    }
    EXPECT_GT(highest, 0.15f) << "a rider whose legs reach stands well clear of the seat";
}

TEST(BikePoseTest, TheRiderLeavesTheBikeWholeOnACrash) {
    BikeRig r(Shipped("Thunder"));
    GameObject* rider = r.control->bikeSetting.bikerMan.get();
    r.control->accelFwd = 1;
    r.w.RunFor(1.5f);
    r.bike->GetComponent<BikeAnimation>()->nechayGhir();
    r.control->accelFwd = 0;
    r.control->accelBack = -1;
    // It tumbles: turning over and over, arms and legs thrashing, not sliding along stiff.
    Transform* upper = rider->transform().Find("Upper");
    float turned = 0, thrash = 0;
    Quaternion last = rider->transform().rotation();
    for (float t = 0; t < 1.5f; t += Time::deltaTime) {
        r.w.Frame();
        turned += Quaternion::Angle(last, rider->transform().rotation());
        last = rider->transform().rotation();
        thrash = std::max(thrash, Quaternion::Angle(Quaternion::identity(), upper->localRotation()));
    }
    EXPECT_GT(turned, 300.0f);
    EXPECT_GT(thrash, 20.0f);
    EXPECT_EQ(rider->transform().parent(), nullptr);
    EXPECT_GT((rider->transform().position() - r.bike->transform().position()).magnitude(), 0.8f);
    ASSERT_NE(rider->transform().Find("Upper"), nullptr) << "the whole rider goes";
}

} // namespace
} // namespace rb
