// The touch ride controls against a motorbike controller: the throttle and steering ramps, the
// buttons written at once, the HUD labels, the reset lock-out, the light bar and the camera switch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/bike/BikeTestSupport.h"
#include "platform/bike/PoliceLights.h"
#include "platform/core/Debug.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/ui/Graphic.h"
#include "ride/InputControls.h"
#include "support/World.h"

namespace rb {
namespace {

// Checks the on-screen ride controls by calling their operations and then reading the controller,
// the labels or the body. Throttle and steering operations only set flags, which the following
// frames turn into ramped controller inputs; brake, hand brake and nitro reach the controller
// inside the call. Most tests use a bare controller so that nothing but the controls changes its
// figures, and the last two use a physics body to show the effect on motion. The controls look up
// the vehicle when they are created, so the tagged vehicle has to exist first.
constexpr float kDt = test::World::kDt;

// Answers the camera-switch message the way a ride camera would, or fails while answering.
class CameraProbe : public Component {
public:
    int switches = 0;
    bool fail = false;
    void CameraSwitch() {
        // Counted before the throw, so a call that fails still shows as delivered.
        ++switches;
        if (fail) throw std::runtime_error("camera lost its target");
    }
};

void RegisterProbeTypes() {
    TypeRegistry& r = TypeRegistry::Get();
    // The registry is shared by the whole process, so a type that is already there must not be
    // registered again. Without the registration the message would have no operation of that name
    // to find.
    if (r.Find("CameraProbe")) return;
    reflect::Component<CameraProbe>(r, "CameraProbe").Op("CameraSwitch", &CameraProbe::CameraSwitch);
}

// A vehicle object with a bare controller (no body, so its speed figure stays as a test sets it)
// and the controls on an object of their own, created after the vehicle as the spawn orders it.
struct Controls {
    test::World w;
    GameObject* bike = nullptr;
    BikeControl* control = nullptr;
    InputControls* input = nullptr;
    Text* speedText = nullptr;
    Text* gearText = nullptr;

    explicit Controls(bool withLights = false) {
        bike = w.Create("Bike");
        // The controls find their vehicle by this tag, so it has to be set before the
        // InputControls component is added below.
        bike->SetTag("Player");
        control = bike->AddComponent<BikeControl>();
        if (withLights) bike->AddComponent<PoliceLights>();
        GameObject* hud = w.Create("Hud");
        speedText = w.Create("Speed", hud)->AddComponent<Text>();
        gearText = w.Create("Gear", hud)->AddComponent<Text>();
        GameObject* pad = w.Create("Controls");
        input = pad->AddComponent<InputControls>();
        // The labels are attached after creation, which is early enough because they are first
        // written when a frame runs.
        input->BikeUI.speedText = speedText;
        input->BikeUI.GearText = gearText;
    }
};

TEST(InputControlsTest, FindsThePlayersVehicleAtCreation) {
    Controls c;
    EXPECT_EQ(c.input->target.get(), c.bike);
    EXPECT_EQ(c.input->bikeScript.get(), c.control);
    EXPECT_FALSE(c.input->myRigidbody) << "this vehicle has no body";
}

// Every operation the scene can bind, and the frames between, on a scene without a vehicle: the
// controls keep their own state and touch nothing else.
TEST(InputControlsTest, WithoutAVehicleEveryOperationIsHarmless) {
    test::World w;
    auto* input = w.Create("Controls")->AddComponent<InputControls>();
    ASSERT_FALSE(input->target);
    ASSERT_FALSE(input->bikeScript);
    const TypeInfo* type = TypeRegistry::Get().Find("InputControls");
    ASSERT_NE(type, nullptr);
    // Walks the registered operations, so a newly bound one is covered without touching this test.
    // Flags set by one operation stay set for the next, and the frames in between run the ramps
    // with no controller to write to.
    for (const OpInfo& op : type->ops) {
        SCOPED_TRACE(op.name);
        const Arg arg = op.arg == ArgKind::Bool ? Arg::Bool(true) : Arg::None();
        // The result is the number of components that took the message; the controls are the only
        // one on this object.
        EXPECT_EQ(input->gameObject().SendMessage(op.name, arg), 1);
        w.Frames(2);
    }
    EXPECT_EQ(input->PLValue, 0) << "no light bar to switch";
}

// Each case sets the controller's inputs, presses the flags and runs a number of frames. At 1/60 s
// a ramp step is 2/60, about 0.033, so 15 frames give 0.5 and 30 give 1. Centring takes 30/60 =
// 0.5 a frame and stops at 0: from 0.2 it ends at 0 and does not swing over to -0.3. With both
// sides held the order of the steps shows at the locks. From -1 the left step is clamped and the
// right step still moves it to -0.967, while from 1 the two cancel out.
TEST(InputControlsTest, ThrottleAndSteeringRamps) {
    struct Case {
        const char* what;
        bool accel, left, right;
        float accel0, steer0; // controller inputs before the first frame
        int frames;
        float accelFwd, steerAmount;
    };
    const Case cases[] = {
        // Throttle rises by 2 per second and is capped at full.
        {"throttle, one frame", true, false, false, 0, 0, 1, 2 * kDt, 0},
        {"throttle reaches full after 0.5 s", true, false, false, 0, 0, 30, 1, 0},
        {"throttle stays at full", true, false, false, 0, 0, 90, 1, 0},
        // Released: 0 in the very frame, whatever it was.
        {"throttle released", false, false, false, 0.8f, 0, 1, 0, 0},
        {"left from centre, one frame", false, true, false, 0, 0, 1, 0, -2 * kDt},
        {"left reaches full lock after 0.5 s", false, true, false, 0, 0, 30, 0, -1},
        {"right from centre after 0.25 s", false, false, true, 0, 0, 15, 0, 0.5f},
        {"right from full left, one frame", false, false, true, 0, -1, 1, 0, -1 + 2 * kDt},
        // Nothing held: back to centre at 30 per second, from full lock in 1/30 s.
        {"return from full left, one frame", false, false, false, 0, -1, 1, 0, -0.5f},
        {"return from full left, two frames", false, false, false, 0, -1, 2, 0, 0},
        {"return from a little right", false, false, false, 0, 0.2f, 1, 0, 0},
        // Both held: the left step then the right step, no centring.
        {"both from centre", false, true, true, 0, 0, 10, 0, 0},
        {"both hold an off-centre value", false, true, true, 0, 0.5f, 10, 0, 0.5f},
        {"both from full left", false, true, true, 0, -1, 1, 0, -1 + 2 * kDt},
        {"both from full right", false, true, true, 0, 1, 1, 0, 1},
        {"throttle and left together", true, true, false, 0, 0, 15, 0.5f, -0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        // A new world for each case, so no held flag or ramped value carries over.
        Controls c;
        c.control->accelFwd = k.accel0;
        c.control->steerAmount = k.steer0;
        if (k.accel) c.input->BikeAccelForward();
        if (k.left) c.input->BikeSteerLeft();
        if (k.right) c.input->BikeSteerRight();
        c.w.Frames(k.frames);
        EXPECT_NEAR(c.control->accelFwd, k.accelFwd, 1e-5f);
        EXPECT_NEAR(c.control->steerAmount, k.steerAmount, 1e-5f);
    }
}

// The steering stop releases both sides at once, whichever was pressed, and leaves the throttle
// alone. No frame runs here, since only the flags are checked.
TEST(InputControlsTest, StopOperationsReleaseTheFlags) {
    Controls c;
    c.input->BikeAccelForward();
    c.input->BikeSteerLeft();
    c.input->BikeSteerRight();
    EXPECT_TRUE(c.input->accelPress && c.input->leftSteer && c.input->rightSteer);
    c.input->BikeSteerStop();
    EXPECT_FALSE(c.input->leftSteer);
    EXPECT_FALSE(c.input->rightSteer);
    EXPECT_TRUE(c.input->accelPress);
    c.input->BikeAccelFwdStop();
    EXPECT_FALSE(c.input->accelPress);
}

TEST(InputControlsTest, BrakeHandBrakeAndNitroAreWrittenAtOnce) {
    Controls c;
    // The log is shared between tests, so the new line is found relative to its present length.
    const std::size_t seen = Debug::Lines().size();
    c.input->BikeAccelBackward();
    // No frame has run: the brake has no ramp and goes straight to full.
    EXPECT_EQ(c.control->accelBack, -1.0f);
    ASSERT_EQ(Debug::Lines().size(), seen + 1);
    EXPECT_EQ(Debug::Lines().back().text, "here");
    c.input->BikeAccelBackStop();
    EXPECT_EQ(c.control->accelBack, 0.0f);

    c.input->BikeNosPress();
    EXPECT_TRUE(c.control->shift);
    c.input->BikeNosRelease();
    EXPECT_FALSE(c.control->shift);

    // The hand brake is bound with its bool argument in the scene.
    const OpInfo* op = TypeRegistry::Get().Find("InputControls")->FindOp("BikeHandBrake");
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->arg, ArgKind::Bool);
    // Sent by name with its argument, the way a scene binding reaches it, and not as a direct
    // call.
    c.input->gameObject().SendMessage("BikeHandBrake", Arg::Bool(true));
    EXPECT_TRUE(c.control->brake);
    c.input->gameObject().SendMessage("BikeHandBrake", Arg::Bool(false));
    EXPECT_FALSE(c.control->brake);
}

TEST(InputControlsTest, PauseFreezesTheRampsAndTheResetLockout) {
    Controls c;
    c.control->accelFwd = 0.25f;
    c.control->steerAmount = -0.5f;
    // Set directly, as if a reset had been made half a second ago.
    c.input->restTime = 1.5f;
    c.input->BikeAccelForward();
    c.input->BikeSteerRight();
    // The time scale is static and outlives this test's world, so it has to go back to 1 before
    // the test ends.
    Time::timeScale = 0.0f;
    c.w.Frames(60);
    EXPECT_EQ(c.control->accelFwd, 0.25f);
    EXPECT_EQ(c.control->steerAmount, -0.5f);
    EXPECT_EQ(c.input->restTime, 1.5f);
    // Nothing held while paused: no centring either.
    c.input->BikeSteerStop();
    c.w.Frames(10);
    EXPECT_EQ(c.control->steerAmount, -0.5f);
    Time::timeScale = 1.0f;
    c.w.Frame();
    EXPECT_NEAR(c.input->restTime, 1.5f - kDt, 1e-6f);
    // The throttle was held all through the pause, so the first running frame adds one normal
    // step, 0.25 to about 0.283, with no catching up for the 60 paused frames.
    EXPECT_NEAR(c.control->accelFwd, 0.25f + 2 * kDt, 1e-6f);
}

// An automatic shows N in white up to a speed of 1. Above that it shows the gear in green if it is
// greater than 0, otherwise R in red. A manual ignores the speed: the neutral flag gives N, gear 0
// gives R, and anything else shows as a gear. The comparison uses the raw speed, not the label:
// 1.0 and 1.01 both read "1", but only the second counts as riding.
TEST(InputControlsTest, SpeedAndGearLabels) {
    struct Case {
        const char* what;
        bool automatic, neutral;
        int gear;
        float speed;
        const char* speedText;
        const char* gearText;
        Color colour;
    };
    const Color green{0, 1, 0, 1}, red{1, 0, 0, 1}, white{1, 1, 1, 1};
    const Case cases[] = {
        {"automatic, riding in third", true, false, 3, 37.9f, "37", "3", green},
        {"automatic, a speed of exactly 1 is standing", true, false, 2, 1.0f, "1", "N", white},
        {"automatic, just above 1", true, false, 1, 1.01f, "1", "1", green},
        {"automatic, slow roll truncates to 0", true, false, 1, 0.6f, "0", "N", white},
        {"automatic, gear 0 while moving is reverse", true, false, 0, 5.0f, "5", "R", red},
        {"automatic ignores the neutral flag", true, true, 2, 20.0f, "20", "2", green},
        {"manual, neutral wins", false, true, 4, 50.0f, "50", "N", white},
        {"manual, in gear at a stand", false, false, 4, 0.0f, "0", "4", green},
        {"manual, gear 0 is reverse", false, false, 0, 0.0f, "0", "R", red},
        // A gear below 0 (scripts may set one): the automatic rule wants a gear above 0, the
        // manual one only a gear other than 0.
        {"automatic, gear -1 while moving is reverse", true, false, -1, 8.0f, "8", "R", red},
        {"manual, gear -1 shows as a gear", false, false, -1, 8.0f, "8", "-1", green},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Controls c;
        c.control->bikeSetting.automaticGear = k.automatic;
        c.control->NeutralGear = k.neutral;
        c.control->currentGear = k.gear;
        c.control->speed = k.speed;
        // The labels are written during the frame, so the controller has to be set up completely
        // before it.
        c.w.Frame();
        EXPECT_EQ(c.input->gearst, k.gear);
        EXPECT_EQ(c.speedText->text, k.speedText);
        EXPECT_EQ(c.gearText->text, k.gearText);
        EXPECT_EQ(c.gearText->color, k.colour);
    }
}

// The gearbox setting is left at its default. The second result relies on that being automatic,
// since a manual in gear 0 without the neutral flag would show R.
TEST(InputControlsTest, LabelsFollowTheControllerFromFrameToFrame) {
    Controls c;
    c.control->currentGear = 5;
    c.control->speed = 123.4f;
    c.w.Frame();
    EXPECT_EQ(c.gearText->text, "5");
    EXPECT_EQ(c.speedText->text, "123");
    c.control->currentGear = 0;
    c.control->speed = 0.0f;
    c.w.Frame();
    EXPECT_EQ(c.gearText->text, "N");
    EXPECT_EQ(c.speedText->text, "0");
}

// The bar starts dark and each call flips it at once, without a frame. PLValue follows as 1 or 0.
TEST(InputControlsTest, LightBarToggles) {
    Controls c(true);
    auto* lights = c.bike->GetComponent<PoliceLights>();
    const bool expected[] = {true, false, true, false};
    for (bool on : expected) {
        c.input->PoliceLightSwitch();
        EXPECT_EQ(lights->activeLight, on);
        EXPECT_EQ(c.input->PLValue, on ? 1 : 0);
    }
}

TEST(InputControlsTest, LightSwitchWithoutALightBarDoesNothing) {
    Controls c;
    c.input->PoliceLightSwitch();
    c.input->PoliceLightSwitch();
    EXPECT_EQ(c.input->PLValue, 0);
}

TEST(InputControlsTest, ChangeCameraMessagesEveryComponentOfTheMainCamera) {
    RegisterProbeTypes();
    Controls c;
    c.input->ChangeCamera(); // no camera yet: nothing to do, nothing fails

    GameObject* cam = c.w.Create("Camera");
    // The tag alone decides which object is messaged; the untagged camera below has the same
    // component and must stay at 0.
    cam->SetTag("MainCamera");
    auto* first = cam->AddComponent<CameraProbe>();
    auto* second = cam->AddComponent<CameraProbe>();
    GameObject* other = c.w.Create("Other camera");
    auto* untagged = other->AddComponent<CameraProbe>();
    c.input->ChangeCamera();
    EXPECT_EQ(first->switches, 1);
    EXPECT_EQ(second->switches, 1);
    EXPECT_EQ(untagged->switches, 0);

    // An exception from a receiver must not reach the button press that sent the message. The
    // count of 2 shows that the failing component was really called.
    first->fail = true;
    EXPECT_NO_THROW(c.input->ChangeCamera());
    EXPECT_EQ(first->switches, 2);
}

// A real bike on flat ground, the controls driving it through their operations.
struct RideRig : test::BikeRig {
    InputControls* input = nullptr;
    // The base is constructed first, so its bike already exists when the controls look for one.
    RideRig() { input = w.Create("Controls")->AddComponent<InputControls>(); }
};

// The brake input stays at -1 from the moment it is pressed, but has no slowing effect while the
// throttle flag is held. Speed is therefore compared twice: it must still rise with both held,
// then drop by more than 2 within about a second of letting the throttle go.
TEST(InputControlsTest, BrakeWhileThrottleHeldKeepsDrivingUntilTheThrottleIsReleased) {
    RideRig r;
    ASSERT_EQ(r.input->myRigidbody.get(), r.body);
    r.w.RunFor(0.5f);
    r.input->BikeAccelForward();
    r.w.RunFor(2.0f);
    const float before = r.ForwardSpeed();
    ASSERT_GT(before, 2.0f);
    r.input->BikeAccelBackward();
    r.w.RunFor(1.0f);
    EXPECT_EQ(r.control->accelBack, -1.0f);
    EXPECT_GT(r.ForwardSpeed(), before) << "the throttle still drives";
    const float held = r.ForwardSpeed();
    r.input->BikeAccelFwdStop();
    // One frame is enough, because a released throttle falls to 0 without a ramp.
    r.w.Frame();
    EXPECT_EQ(r.control->accelFwd, 0.0f);
    r.w.RunFor(1.0f);
    EXPECT_LT(r.ForwardSpeed(), held - 2.0f) << "now the brake input takes effect";
}

// The vehicle is only a body with a collider. With no controller and no gravity, any upward speed
// can only come from the reset.
TEST(InputControlsTest, RestBikeUprightsAndLiftsThenLocksOutForTwoSeconds) {
    test::World w;
    GameObject* bike = w.Create("Bike");
    bike->SetTag("Player");
    auto* body = bike->AddComponent<Rigidbody>();
    body->useGravity = false;
    body->mass = 200.0f;
    bike->AddComponent<BoxCollider>();
    GameObject* pad = w.Create("Controls");
    // The reset turns the bike to this yaw. It differs from the 100 degrees of the tilt, so a bike
    // that merely kept its heading would fail the check.
    pad->transform().SetEulerAngles({0, 30, 0});
    auto* input = pad->AddComponent<InputControls>();
    ASSERT_EQ(input->myRigidbody.get(), body);

    // Puts the bike on its side at rest. Clearing the velocities matters: speed left from an
    // earlier lift would look like a new one.
    auto tilt = [&] {
        body->SetVelocity({0, 0, 0});
        body->SetAngularVelocity({0, 0, 0});
        bike->transform().SetEulerAngles({20, 100, 70});
    };
    auto expectUpright = [&](bool upright) {
        // Angles may be read back just under 360, so they are compared through DeltaAngle: 359.8
        // against 0 is a difference of 0.2.
        Vector3 e = bike->transform().eulerAngles();
        if (upright) {
            EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 0.5f);
            EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 0.5f);
            EXPECT_NEAR(Mathf::DeltaAngle(e.y, 30), 0, 0.5f) << "yaw of the controls' own object";
            EXPECT_GT(body->velocity().y, 1.0f) << "lifted";
        } else {
            // A refused reset leaves everything alone: the roll is still 70 and the vertical speed
            // is exactly 0.
            EXPECT_NEAR(Mathf::DeltaAngle(e.z, 70), 0, 0.5f);
            EXPECT_EQ(body->velocity().y, 0.0f);
        }
    };

    w.Frames(2); // the body joins the physics world at its first step
    ASSERT_TRUE(body->inWorld());
    tilt();
    input->RestBike();
    EXPECT_EQ(input->restTime, 2.0f);
    // Two frames cover about 0.033 s, longer than one 0.02 s physics step, so the lift has turned
    // into velocity; a single frame of 0.017 s might fall between steps.
    w.Frames(2); // a physics step has run
    expectUpright(true);

    // The two frames already run are taken off, so the next attempt comes one second after the
    // first reset.
    w.RunFor(1.0f - 2 * kDt);
    tilt();
    input->RestBike(); // 1 s after the first: refused
    w.Frames(2);
    expectUpright(false);

    w.RunFor(1.0f - 2 * kDt);
    // The refused attempt did not restart the lock-out, or a full second would still be left here.
    // The countdown stops at exactly 0 and does not go below it.
    EXPECT_EQ(input->restTime, 0.0f);
    tilt();
    input->RestBike(); // 2 s after the first: accepted
    w.Frames(2);
    expectUpright(true);
}

} // namespace
} // namespace rb
