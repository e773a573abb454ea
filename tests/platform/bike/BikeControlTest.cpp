// The motorbike controller on a fixture world: driving, braking, reversing, steering, boost, gears,
// standing still, crashing, the freezes it leaves alone, and determinism.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeDrive.h"
#include "platform/bike/BikeTestSupport.h"

namespace rb {
namespace {

using test::BikeRig;

// Rides a simulated motorbike through scripted inputs and measures what the physics makes of them.
// A riding test builds a BikeRig, sets input fields on its controller, runs frames and then reads
// the body, the transform and the controller's gauges. Inputs stay as set until changed, so a
// throttle set once keeps pulling through later steps. Two units are in play: the controller's
// speed is an unsigned figure, 2.7 times the body's metres per second, while ForwardSpeed is
// signed metres per second. The settings test at BikeSettingsTest needs no ride and checks the
// error texts of the parser and loader.
TEST(BikeControlTest, StaysOnItsWheelsAtRestOnFlatGround) {
    BikeRig r;
    r.w.RunFor(3.0f);
    EXPECT_GT(r.Uprightness(), 0.995f);
    EXPECT_EQ(r.control->wheelsOnGround(), 2);
    EXPECT_LT(r.body->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(r.bike->transform().position().y, 0.0f, 0.08f) << "the origin rests near the ground";
    EXPECT_EQ(r.control->speed, 0.0f + r.body->velocity().magnitude() * 2.7f);
}

TEST(BikeControlTest, FullThrottleFromRestPassesSixtyWithinFiveSeconds) {
    BikeRig r;
    r.w.RunFor(0.5f);
    r.control->accelFwd = 1.0f;
    float reached = -1.0f;
    // Stops at the first frame that shows 60, which is about 22.2 m/s, or gives up after 300
    // frames with reached still at -1. The time counts the frame just run, hence i + 1: the first
    // frame gives 1/60 s and the 299th about 4.98 s.
    for (int i = 0; i < 300 && reached < 0; ++i) {
        r.w.Frame();
        if (r.control->speed >= 60.0f) reached = static_cast<float>(i + 1) * test::World::kDt;
    }
    ASSERT_GT(reached, 0.0f) << "speed " << r.control->speed;
    EXPECT_LT(reached, 5.0f);
    EXPECT_GT(r.ForwardSpeed(), 0.0f) << "forward is +z";
    EXPECT_GT(r.Uprightness(), 0.98f);
    EXPECT_GE(r.control->currentGear, 2) << "the automatic gearbox shifted up";
    EXPECT_GT(r.control->motorRPM, r.control->bikeSetting.idleRPM);
}

TEST(BikeControlTest, BrakeInputStopsItThenReverses) {
    BikeRig r;
    r.control->accelFwd = 1.0f;
    r.w.RunFor(3.0f);
    ASSERT_GT(r.ForwardSpeed(), 8.0f);
    // Throttle released, brake/reverse held: it brakes to a stand, then backs up.
    r.control->accelFwd = 0.0f;
    r.control->accelBack = -1.0f;
    // Keeps the smallest absolute speed seen over the 3 s. The bike passes through standstill and
    // may already be backing up when the loop ends, so the final speed alone would not show that
    // it stopped.
    float slowest = r.ForwardSpeed();
    for (int i = 0; i < 180; ++i) {
        r.w.Frame();
        slowest = std::min(slowest, std::fabs(r.ForwardSpeed()));
    }
    EXPECT_LT(slowest, 1.5f);
    r.w.RunFor(4.0f);
    EXPECT_LT(r.ForwardSpeed(), -1.5f) << "reversing";
    // The setting is a speed figure, so it is divided by 2.7 to compare with metres per second,
    // with 0.5 m/s of slack. A reverseSpeed of 27, for example, would allow down to -10.5 m/s.
    // Reversing is negative, so the limit is a lower bound.
    EXPECT_GE(r.ForwardSpeed(), -r.control->bikeSetting.reverseSpeed / 2.7f - 0.5f)
        << "at most reverse speed";
    EXPECT_EQ(r.control->currentGear, 0) << "reverse shows as gear 0";
    EXPECT_GT(r.Uprightness(), 0.98f);
}

TEST(BikeControlTest, ThrottleWinsOverTheReverseInput) {
    BikeRig r;
    r.control->accelFwd = 0.5f;
    // Both inputs are held at once. The signed speed checked below would be negative if reverse
    // won and near zero if the two cancelled out.
    r.control->accelBack = -1.0f;
    r.w.RunFor(2.0f);
    EXPECT_GT(r.ForwardSpeed(), 3.0f);
}

TEST(BikeControlTest, SpeedIsTheBodySpeedTimesTwoPointSeven) {
    BikeRig r;
    r.control->accelFwd = 1.0f;
    // The runs add up on one rig, so the samples fall 0.5, 1.5 and 3.5 s into the ride, at
    // different speeds.
    for (float t : {0.5f, 1.0f, 2.0f}) {
        r.w.RunFor(t);
        EXPECT_FLOAT_EQ(r.control->speed, r.body->velocity().magnitude() * 2.7f);
        EXPECT_GE(r.control->speed, 0.0f);
    }
    r.control->accelFwd = 0.0f;
    r.control->accelBack = -1.0f;
    r.w.RunFor(5.0f);
    ASSERT_LT(r.ForwardSpeed(), 0.0f);
    EXPECT_FLOAT_EQ(r.control->speed, r.body->velocity().magnitude() * 2.7f) << "never negative";
}

TEST(BikeControlTest, BoostDrainsPowerShiftThenRefills) {
    // One runtime at a time: the plain ride first, for comparison.
    float plainSpeed = 0.0f, plainGauge = 0.0f;
    {
        // The closing brace destroys this rig before the boosted one is built, so its two readings
        // are copied into floats that outlive it.
        BikeRig plain;
        plain.control->accelFwd = 1.0f;
        plain.w.RunFor(2.0f);
        plainSpeed = plain.ForwardSpeed();
        plainGauge = plain.control->powerShift;
    }
    BikeRig boosted;
    boosted.control->accelFwd = 1.0f;
    boosted.control->shift = true;
    boosted.w.RunFor(2.0f);
    const float drain = boosted.control->bikeSetting.boostDrain;
    // The gauge starts at 100 and loses drain units a second; the tolerance is a tenth of a
    // second's worth. With a drain of 25 that means 50, give or take 2.5. The drain has to lie
    // between about 20 and 50 for this test to hold: the gauge must have something left after 2 s
    // and nothing after 5 s.
    EXPECT_NEAR(boosted.control->powerShift, 100.0f - drain * 2.0f, drain * 0.1f);
    EXPECT_TRUE(boosted.control->boosting());
    EXPECT_GT(boosted.ForwardSpeed(), plainSpeed + 2.0f) << "boost pulls harder";
    EXPECT_EQ(plainGauge, 100.0f) << "a full gauge stays full";
    // Held until empty: no more boost.
    boosted.w.RunFor(3.0f);
    EXPECT_EQ(boosted.control->powerShift, 0.0f);
    EXPECT_FALSE(boosted.control->boosting());
    // Released: it refills.
    boosted.control->shift = false;
    boosted.w.RunFor(2.0f);
    const float refill = boosted.control->bikeSetting.boostRefill;
    // Counts up from the empty gauge checked above, so 2 s of refill is the whole content. This
    // works as long as the gauge does not fill up within those 2 s.
    EXPECT_NEAR(boosted.control->powerShift, refill * 2.0f, refill * 0.2f);
}

TEST(BikeControlTest, SteeringTurnsItAndLeansItIntoTheTurn) {
    struct Row {
        float steer;
        float sign;
    } rows[] = {{1.0f, 1.0f}, {-1.0f, -1.0f}};
    for (const Row& row : rows) {
        BikeRig r;
        r.control->accelFwd = 0.6f;
        r.w.RunFor(2.0f);
        r.control->steerAmount = row.steer;
        float leanRight = 0.0f;
        for (int i = 0; i < 90; ++i) {
            r.w.Frame();
            // The right vector dips below the horizon when the bike leans right, so its height is
            // negated. Multiplying by the sign makes a left lean positive in the second row, and
            // one threshold serves both. The peak is kept because the lean can vary during the 1.5
            // s.
            leanRight =
                std::max(leanRight, -row.sign * Vector3::Dot(r.bike->transform().right(), Vector3::up()));
        }
        // Euler yaw may read 330 for a 30 degree left turn. DeltaAngle turns that into -30, and
        // the row's sign into 30. The measure holds as long as the turn stays under 180 degrees.
        const float yaw = Mathf::DeltaAngle(0.0f, r.bike->transform().eulerAngles().y);
        EXPECT_GT(yaw * row.sign, 25.0f) << "steer " << row.steer << ": positive yaw turns right";
        EXPECT_GT(leanRight, 0.05f) << "leans into the turn";
        EXPECT_GT(r.Uprightness(), 0.6f);
        // steerAmount is the requested steering and steer() is what the controller has reached on
        // its way there; the two have to meet within the 1.5 s.
        EXPECT_NEAR(r.control->steer(), row.steer, 1e-6f) << "its own steering reached the target";
    }
}

// A 0.35 s tap of a steering button at speed moves the bike over about a lane and leaves it
// heading nearly the way it went: the steering travels slowly at speed and the lean leads the
// turn. The faster, the gentler. Every shipped bike, at speed figures 40, 58 and 80.
TEST(BikeControlTest, AShortTapAtSpeedIsALaneChangeNotATurn) {
    for (const BikeSettings& s : test::ShippedBikes()) {
        // Starts above the 10 degree limit so that the first figure has nothing to beat. The
        // figures must stay in ascending order, since each heading is compared with that of the
        // slower run before it.
        float lastHeading = 90.0f;
        for (float figure : {40.0f, 58.0f, 80.0f}) {
            SCOPED_TRACE(s.name + " at " + std::to_string(static_cast<int>(figure)));
            BikeRig r(s);
            r.control->accelFwd = 1.0f;
            // Gets up to speed before the tap, so that position and yaw are recorded at the figure
            // under test. The loop ends on the speed alone, so a bike added to the shipped ones
            // must be able to reach 80.
            while (r.control->speed < figure)
                r.w.Frame();
            const Vector3 from = r.bike->transform().position();
            const float yaw0 = r.bike->transform().eulerAngles().y;
            float maxLean = 0;
            for (float t = 0; t < 2.0f; t += test::World::kDt) {
                // As the touch controls ramp it: up at 2 a second while held, back at 30.
                float& a = r.control->steerAmount;
                // The tap climbs by 1/30 a frame and ends near 0.7, short of full steering. After
                // the release it drops by 0.5 a frame, so 0.7 goes to 0.2 and then to 0 within two
                // frames.
                a = t < 0.35f ? std::min(1.0f, a + 2 * test::World::kDt)
                              : std::max(0.0f, a - 30 * test::World::kDt);
                // Switches the throttle around the figure, so the bike neither gains much speed
                // nor coasts down during the 2 s.
                r.control->accelFwd = r.control->speed < figure ? 1.0f : 0.0f;
                r.w.Frame();
                maxLean = std::max(maxLean, -Vector3::Dot(r.bike->transform().right(), Vector3::up()));
            }
            const float heading = Mathf::DeltaAngle(yaw0, r.bike->transform().eulerAngles().y);
            // The bike has ridden straight along +z until the tap, so the change in x is its
            // sideways shift.
            const float across = r.bike->transform().position().x - from.x;
            EXPECT_GT(heading, 1.0f) << "it turns the way it was tapped";
            EXPECT_LT(heading, 10.0f) << "not a U-turn";
            EXPECT_LT(heading, lastHeading) << "gentler the faster";
            EXPECT_GT(across, 0.5f);
            EXPECT_LT(across, 4.0f) << "about a lane over (the road is 8 m wide)";
            // maxLean is the largest downward dip of a unit right vector, which is the sine of the
            // lean angle; 25 degrees corresponds to about 0.42.
            EXPECT_LT(std::asin(maxLean) * Mathf::Rad2Deg, 25.0f) << "a little lean";
            EXPECT_GT(r.Uprightness(), 0.98f) << "upright again";
            lastHeading = heading;
        }
    }
}

// Slower, where a lean turns a bike quickest: a 0.6 s press of a steering button at speed figures
// 20 and 34 turns the bike by a fraction of a right angle, the turn ends soon after the release,
// and held, the button still turns the bike round a tight bend. Every shipped bike.
TEST(BikeControlTest, LowSpeedSteeringTurnsAsMuchAsThePressAsks) {
    for (const BikeSettings& s : test::ShippedBikes()) {
        for (float figure : {20.0f, 34.0f}) {
            for (float press : {0.6f, 1.5f}) {
                SCOPED_TRACE(s.name + " at " + std::to_string(static_cast<int>(figure)) + ", pressed " +
                             std::to_string(press) + " s");
                BikeRig r(s);
                r.control->accelFwd = 1.0f;
                while (r.control->speed < figure)
                    r.w.Frame();
                float heading = 0, atRelease = 0, soonAfter = 0;
                float yaw = r.bike->transform().eulerAngles().y;
                for (float t = 0; t < press + 1.5f; t += test::World::kDt) {
                    // As the touch controls ramp it: up at 2 a second while held, back at 30.
                    float& a = r.control->steerAmount;
                    // The 0.6 s press reaches full steering after 0.5 s and holds it for the last
                    // 0.1 s; the 1.5 s press holds it for a whole second. Either way the input is
                    // back at 0 two frames after the release.
                    a = t < press ? std::min(1.0f, a + 2 * test::World::kDt)
                                  : std::max(0.0f, a - 30 * test::World::kDt);
                    r.control->accelFwd = r.control->speed < figure ? 1.0f : 0.0f;
                    r.w.Frame();
                    const float now = r.bike->transform().eulerAngles().y;
                    // Adds up the small change of each frame instead of comparing start and end,
                    // because a long press can turn the bike past 180 degrees. A total of 200
                    // would otherwise read as -160.
                    heading += Mathf::DeltaAngle(yaw, now);
                    yaw = now;
                    // Both values are overwritten until their moment passes, so they keep the
                    // heading at the release and half a second after it.
                    if (t < press) atRelease = heading;
                    if (t < press + 0.5f) soonAfter = heading;
                }
                if (press < 1.0f) {
                    // (The long press runs off the side of the fixture's ground.)
                    EXPECT_GT(r.Uprightness(), 0.98f) << "upright again";
                    EXPECT_GT(heading, 3.0f) << "it turns the way it was pressed";
                    EXPECT_LT(heading, 25.0f) << "a fraction of a right angle";
                } else {
                    EXPECT_GT(atRelease, 45.0f) << "held, it turns round a bend";
                }
                // The loop runs 1.5 s past the release, so this difference is what the bike still
                // turned in the final second.
                EXPECT_LT(heading - soonAfter, 3.0f) << "the turn ends soon after the release";
            }
        }
    }
}

TEST(BikeControlTest, HandBrakeSlowsIt) {
    BikeRig r;
    r.control->accelFwd = 1.0f;
    r.w.RunFor(2.5f);
    const float before = r.ForwardSpeed();
    r.control->accelFwd = 0.0f;
    r.control->brake = true;
    r.w.RunFor(1.0f);
    EXPECT_LT(r.ForwardSpeed(), before - 3.0f);
}

// A freeze put on while the controller runs holds, throttle and all, in the air and on the ground;
// switching the controller off and on leaves it; clearing it lets the bike ride on.
TEST(BikeControlTest, AFreezeHoldsWhileItRuns) {
    for (const bool airborne : {false, true}) {
        SCOPED_TRACE(airborne ? "in the air" : "riding");
        BikeRig r;
        r.control->accelFwd = 1.0f;
        r.w.RunFor(1.5f);
        if (airborne) {
            r.bike->transform().SetPosition(r.bike->transform().position() + Vector3{0, 8, 0});
            r.w.RunFor(0.2f); // falling
        }
        r.body->constraints = RigidbodyConstraints::FreezeAll;
        // Lets a few frames pass under the freeze before the reference position is taken, so
        // movement from the moment of freezing does not count.
        r.w.RunFor(0.05f);
        const Vector3 frozen = r.bike->transform().position();
        r.w.RunFor(1.0f);
        EXPECT_LT(Vector3::Distance(r.bike->transform().position(), frozen), 1e-4f);
        EXPECT_EQ(r.body->constraints, RigidbodyConstraints::FreezeAll);
        // Disabling and enabling resets other controller state, such as a crash, but the
        // constraints must come through it unchanged, and the bike must not move meanwhile.
        r.control->SetEnabled(false);
        r.w.RunFor(0.1f);
        r.control->SetEnabled(true);
        r.w.RunFor(0.5f);
        EXPECT_LT(Vector3::Distance(r.bike->transform().position(), frozen), 1e-4f);
        EXPECT_EQ(r.body->constraints, RigidbodyConstraints::FreezeAll);

        // The throttle has been at full all along, so lifting the freeze is enough to get the bike
        // moving. In the airborne case the resumed fall adds to the distance.
        r.body->constraints = RigidbodyConstraints::None;
        r.w.RunFor(1.0f);
        EXPECT_GT((r.bike->transform().position() - frozen).magnitude(), 1.0f);
    }
}

TEST(BikeControlTest, KinematicBodyIsLeftAlone) {
    BikeRig r;
    r.control->accelFwd = 1.0f;
    r.w.RunFor(1.0f);
    r.body->isKinematic = true;
    r.w.RunFor(0.1f);
    const Vector3 stopped = r.bike->transform().position();
    r.w.RunFor(1.0f);
    // Compares exactly, with the throttle still held: the controller may not move a kinematic body
    // even by a rounding error.
    EXPECT_EQ(r.bike->transform().position(), stopped);
}

TEST(BikeControlTest, InputsAreIgnoredWhenControlIsInactive) {
    BikeRig r;
    r.control->controlActive = false;
    r.control->accelFwd = 1.0f;
    r.w.RunFor(2.0f);
    EXPECT_LT(r.body->velocity().magnitude(), 0.1f);
}

TEST(BikeControlTest, NechayGhirThrowsTheRiderOffAndSetsCrash) {
    BikeRig r;
    r.control->accelFwd = 1.0f;
    r.w.RunFor(2.0f);
    GameObject* rider = r.control->bikeSetting.bikerMan.get();
    ASSERT_NE(rider, nullptr);
    // Taken while the rider is still seated, as the height the later fall is measured from.
    const float seatY = rider->transform().position().y;
    // No frame runs between this call and the next four checks, so the crash flag, the detached
    // rider and its new body must all be in place when the call returns.
    r.bike->GetComponent<BikeAnimation>()->nechayGhir();
    EXPECT_TRUE(r.control->crash);
    EXPECT_EQ(rider->transform().parent(), nullptr) << "a body of its own";
    ASSERT_NE(rider->GetComponent<Rigidbody>(), nullptr);
    r.w.RunFor(2.0f);
    EXPECT_LT(rider->transform().position().y, seatY) << "fell";
    EXPECT_GT(rider->transform().position().y, -0.1f) << "onto the ground, not through it";
    // The throttle is still at full here, so a low speed shows that the crash cuts the drive and
    // not that the input went away.
    EXPECT_LT(r.body->velocity().magnitude(), 3.0f) << "a crashed bike no longer drives";
    // A revive enables the controller again: the rider is back on.
    r.control->SetEnabled(false);
    r.control->SetEnabled(true);
    r.w.Frame();
    EXPECT_FALSE(r.control->crash);
    EXPECT_EQ(rider->transform().parent(), &r.bike->transform());
    EXPECT_EQ(rider->GetComponent<Rigidbody>(), nullptr);
}

TEST(BikeControlTest, SameInputsGiveTheSameRide) {
    auto ride = [] {
        BikeRig r;
        std::vector<float> trace;
        for (int i = 0; i < 240; ++i) {
            // The inputs depend on the frame number alone, so both rides get the same script: 2.5
            // s of throttle, then 1.5 s of brake, a weaving steer throughout and boost on frames
            // 61 to 99. A clock or random value here would defeat the comparison.
            r.control->accelFwd = i < 150 ? 1.0f : 0.0f;
            r.control->accelBack = i >= 150 ? -1.0f : 0.0f;
            r.control->steerAmount = std::sin(static_cast<float>(i) * 0.05f);
            r.control->shift = i > 60 && i < 100;
            r.w.Frame();
        }
        const Vector3 p = r.bike->transform().position();
        const Quaternion q = r.bike->transform().rotation();
        const Vector3 v = r.body->velocity();
        return std::vector<float>{p.x,
                                  p.y,
                                  p.z,
                                  q.x,
                                  q.y,
                                  q.z,
                                  q.w,
                                  v.x,
                                  v.y,
                                  v.z,
                                  r.control->powerShift,
                                  r.control->motorRPM,
                                  static_cast<float>(r.control->currentGear)};
    };
    const auto first = ride();
    const auto second = ride();
    // Compares the floats for exact equality, so a difference in the last bit of position,
    // rotation, velocity or gauge fails the test. Each ride destroys its rig on return, before the
    // next one is built.
    EXPECT_EQ(first, second);
    // Two bikes that never moved would match as well; entries 0 and 2 are the final x and z.
    EXPECT_GT(std::fabs(first[2]) + std::fabs(first[0]), 5.0f) << "it went somewhere";
}

TEST(BikeControlTest, AllSixShippedBikesLoadAndRide) {
    const auto bikes = test::ShippedBikes();
    ASSERT_EQ(bikes.size(), 6u);
    for (const BikeSettings& s : bikes) {
        BikeRig r(s);
        // Mass and top speed are compared with the loaded settings first, to show that the rig
        // rides the bike it was given and not a default one.
        EXPECT_EQ(r.body->mass, s.mass) << s.name;
        EXPECT_EQ(r.control->bikeSetting.maxSpeed, s.topSpeed) << s.name;
        EXPECT_GE(r.control->bikeSetting.cameraSwitchView.size(), 3u) << s.name;
        r.control->accelFwd = 1.0f;
        r.w.RunFor(3.0f);
        EXPECT_GT(r.control->speed, 40.0f) << s.name;
        EXPECT_GT(r.Uprightness(), 0.98f) << s.name;
    }
}

// The drive model the autopilot plans with (its prediction before it has learnt a correction) against
// what each shipped bike does at full throttle from rest on flat ground: through every gear change,
// over half-second windows, as long as the engine still pulls noticeably and the ground lasts.
TEST(BikeControlTest, TheDriveModelPredictsEveryShippedBikesPull) {
    const auto bikes = test::ShippedBikes();
    ASSERT_EQ(bikes.size(), 6u);
    constexpr int kWindow = 30; // frames
    for (const BikeSettings& b : bikes) {
        SCOPED_TRACE(b.name);
        BikeRig r(b);
        r.w.RunFor(0.5f);
        r.control->accelFwd = 1.0f;
        const BikeSetting& s = r.control->bikeSetting;
        const float top = drive::TopSpeed(s);
        float v = r.ForwardSpeed(), windowStart = v, predicted = 0;
        int windows = 0;
        // Counting from 1 makes each window close after exactly 30 frames. The ride ends after at
        // most 1200 frames, 20 s, or earlier once the bike is 320 m along z.
        for (int i = 1; i <= 40 * kWindow && r.bike->transform().position().z < 320; ++i) {
            // Adds up the predicted gain in m/s, using the speed before the frame runs, so it must
            // stay ahead of Frame. The speed is the measured one, not the predicted, so an error
            // in one frame does not carry into the next prediction.
            predicted += drive::EnginePull(s, drive::RisingGear(s, v), v, top) * test::World::kDt;
            r.w.Frame();
            v = r.ForwardSpeed();
            if (i % kWindow) continue;
            // Near top speed the predicted gain approaches zero and the ratio below would blow up,
            // so weak windows are skipped. They still reset the start speed and the sum.
            if (predicted > 0.5f) { // 1 m/s² and more
                const float gained = v - windowStart;
                // Checks a ratio, so the tolerance is 8 percent whatever the pull: a prediction of
                // 2 m/s accepts a gain between 1.84 and 2.16.
                EXPECT_NEAR(gained / predicted, 1.0f, 0.08f)
                    << "from " << windowStart << " m/s: gained " << gained << ", predicted " << predicted;
                ++windows;
            }
            windowStart = v;
            predicted = 0;
        }
        // Without this the test could pass having compared few windows or none; 12 windows are 6 s
        // of noticeable pull.
        EXPECT_GE(windows, 12) << "rode through every gear";
        EXPECT_GT(r.control->currentGear, 4);
    }
}

TEST(BikeSettingsTest, BadFilesComeBackAsErrors) {
    struct Row {
        const char* text;
        const char* error;
    } rows[] = {
        {"{", "malformed JSON at line 1, column 2: syntax error"},
        {"[]", "expected {\"bikes\": [...]}"},
        {R"({"bikes": [{"name": "A", "topSpeed": 100, "acceleration": 5, "mass": 100}]})",
         "bikes[0]: A: missing \"boost\""},
        {R"({"bikes": [{"name": "A", "topSpeed": -1, "acceleration": 5, "mass": 100, "boost": 1}]})",
         "bikes[0]: A: \"topSpeed\" must be within"},
        {R"({"bikes": [{"topSpeed": 1}]})", "bikes[0]: missing \"name\""},
        // The look: a model by name, a paint colour within 0..1, a seat of three numbers.
        {R"({"bikes": [{"name": "A", "topSpeed": 100, "acceleration": 5, "mass": 100, "boost": 1, "model": ""}]})",
         "bikes[0]: A: \"model\" must be"},
        {R"({"bikes": [{"name": "A", "topSpeed": 100, "acceleration": 5, "mass": 100, "boost": 1, "paint": [1, 2, 0]}]})",
         "bikes[0]: A: \"paint\" must be three numbers"},
        {R"({"bikes": [{"name": "A", "topSpeed": 100, "acceleration": 5, "mass": 100, "boost": 1, "seat": [0, 1]}]})",
         "bikes[0]: A: \"seat\" must be three numbers"},
    };
    for (const Row& row : rows) {
        // Starts with one element, so that clearing the vector or appending to it before the error
        // is found would show in the size.
        std::vector<BikeSettings> out(1);
        const std::string err = ParseBikeSettings(row.text, out).message();
        // Searching backwards from position 0 can match at the very start and nowhere else, so
        // this is a prefix test. The rows may therefore leave out the end of a message, such as
        // the permitted range for topSpeed.
        EXPECT_EQ(err.rfind(row.error, 0), 0u) << row.text << " -> " << err;
        EXPECT_EQ(out.size(), 1u) << "untouched on error";
    }
    std::vector<BikeSettings> out;
    EXPECT_NE(LoadBikeSettings("/nonexistent/bikes.json", out).message().find("cannot be read"),
              std::string::npos);
}

TEST(BikeControlTest, BrakingWhileSteeredSlowsItAndTurnsItOnlyGentlyTheSteeredWay) {
    // From about 20 m/s: the brake held for a second with the front wheel a little turned. Braking
    // must not yaw the bike away from the steering (it once did at up to 80 deg/s).
    struct Row {
        float steer;
        float accelBack;
        bool handBrake;
        float maxTurn; // deg/s the steered way
    } rows[] = {
        {0.05f, -1.0f, false, 10.0f}, {-0.05f, -1.0f, false, 10.0f}, {0.2f, -1.0f, false, 30.0f},
        {-0.2f, -1.0f, false, 30.0f}, {0.05f, 0.0f, true, 10.0f},    {-0.2f, 0.0f, true, 30.0f},
        {0.2f, -1.0f, true, 30.0f},
    };
    for (const Row& row : rows) {
        BikeRig r;
        r.control->accelFwd = 1.0f;
        r.w.RunFor(3.0f);
        const float before = r.ForwardSpeed();
        ASSERT_GT(before, 15.0f);
        r.control->accelFwd = 0.0f;
        r.control->accelBack = row.accelBack;
        r.control->brake = row.handBrake;
        r.control->steerAmount = row.steer;
        // Folds left and right together: multiplied by it, a positive rate is a turn the steered
        // way and a negative one a turn away from it.
        const float sign = row.steer > 0 ? 1.0f : -1.0f;
        float wrongWay = 0.0f, steeredWay = 0.0f;
        for (int i = 0; i < 60; ++i) {
            const float heading = r.bike->transform().eulerAngles().y;
            r.w.Frame();
            // One frame's turn divided by its duration gives degrees per second, so the limit of
            // 10 allows about 0.17 degrees a frame. DeltaAngle keeps a step from 359 to 1 at 2
            // degrees instead of -358.
            const float rate =
                sign * Mathf::DeltaAngle(heading, r.bike->transform().eulerAngles().y) / test::World::kDt;
            // Keeps the peak rate in each direction over the second of braking. Comparing headings
            // at the start and end would miss a swerve that is corrected before the second is
            // over.
            wrongWay = std::max(wrongWay, -rate);
            steeredWay = std::max(steeredWay, rate);
        }
        SCOPED_TRACE(testing::Message() << "steer " << row.steer << " accelBack " << row.accelBack
                                        << " hand brake " << row.handBrake);
        EXPECT_LT(wrongWay, 2.0f) << "deg/s away from the steering";
        EXPECT_LT(steeredWay, row.maxTurn) << "deg/s the steered way";
        EXPECT_LT(r.ForwardSpeed(), before - 4.0f) << "it slowed";
        EXPECT_GT(r.ForwardSpeed(), 0.0f) << "a second of braking does not stop it from 20 m/s";
        EXPECT_GT(r.Uprightness(), 0.8f);
    }
}

} // namespace
} // namespace rb
