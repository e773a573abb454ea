// Scripted course volumes: the slow-motion jump and its camera cut, drag zones, speed breakers,
// the scenery animation, the planes and the side-camera cut, on a small scene built in code.
#include <gtest/gtest.h>

#include "course/animPlay.h"
#include "course/changeToRccCam.h"
#include "course/planesAnim.h"
#include "level/b.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/Animator.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Builds one small scene that the course tests share: a vehicle tagged as the player, an untagged
// crate, a ride camera and a windmill whose animation is off. The tests call a volume's trigger or
// collision handler directly, then read the result from the time scale, the body's drag, the
// camera's view number and the animator. Because Time::timeScale is global, the fixture sets it to
// 1 both when built and when destroyed, so a test that ends in slow motion cannot slow the next
// one. The last test needs no course and drives an Animator alone.
class Course {
public:
    Course() {
        Time::timeScale = 1.0f;
        cameraObject = w.Create("RideCamera");
        camera = cameraObject->AddComponent<Camera>();
        rideCamera = cameraObject->AddComponent<BikeCamera>();
        vehicle = w.Create("Truck");
        vehicle->SetTag("Player");
        body = vehicle->AddComponent<Rigidbody>();
        // No gravity, so the vehicle does not gather speed while the tests run frames.
        body->useGravity = false;
        stranger = w.Create("Crate");
        stranger->AddComponent<Rigidbody>()->useGravity = false;
        relay = w.Create("Relay")->AddComponent<b>();
        relay->Target = vehicle;
        scenery = w.Create("Windmill");
        anim = scenery->AddComponent<Animator>();
        anim->turn = {0, 0, 90};
        anim->SetEnabled(false);
    }
    ~Course() { Time::timeScale = 1.0f; }

    // The flags pick the volume's behaviour, while camera, relay and animator are the same for
    // each volume, so one volume's effects are seen by the next. It gets no collider here: the
    // tests deliver the contact themselves.
    animPlay* Volume(bool isFlip, bool isdrag, bool speedBreaker) {
        auto* v = w.Create("Volume")->AddComponent<animPlay>();
        v->isFlip = isFlip;
        v->isdrag = isdrag;
        v->speedBreaker = speedBreaker;
        v->MyCamera = camera;
        v->gm = relay;
        v->Anim = anim;
        return v;
    }
    // Runs frames until `seconds` of game time have passed; the unscaled seconds it took.
    float RunGame(float seconds) {
        // Time::time follows the time scale, so at 0.3 it takes about 3 s of frames to pass 0.9 s.
        // At a scale of 0 it stands still and this loop would not end; a paused stretch needs
        // World::RunFor instead.
        const double start = Time::time;
        float real = 0;
        // The small margin absorbs rounding in the summed frame times, which could otherwise cost
        // one extra frame.
        while (Time::time - start < seconds - 1e-5) {
            w.Frame();
            real += World::kDt;
        }
        return real;
    }

    // The objects below are created by this world and only borrowed here, so the pointers are good
    // for as long as it lives.
    World w;
    GameObject *cameraObject, *vehicle, *stranger, *scenery;
    Camera* camera;
    BikeCamera* rideCamera;
    Rigidbody* body;
    b* relay;
    Animator* anim;
};

TEST(ScriptedEventsTest, AJumpRunsInSlowMotionForOneGameSecondOnTheThirdView) {
    Course c;
    animPlay* jump = c.Volume(true, false, false);
    // A drag other than 0, so that the 0 expected at the end must have been written by the jump.
    c.body->drag = 0.3f;
    jump->OnTriggerEnter(*c.vehicle);
    EXPECT_FLOAT_EQ(Time::timeScale, animPlay::kSlowMotion);
    EXPECT_EQ(c.rideCamera->Switch, 3);
    const float real = c.RunGame(0.9f);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f) << "still slow before the second is up";
    EXPECT_NEAR(real, 0.9f / 0.3f, 0.05f);
    // 0.9 + 0.15 = 1.05 game seconds since the entry, just past the one second that the jump
    // lasts.
    c.RunGame(0.15f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(c.rideCamera->Switch, 0);
    EXPECT_EQ(c.body->drag, 0.0f);
}

TEST(ScriptedEventsTest, AJumpInsideAnAnimationZoneCutsTheCameraWithoutSlowMotion) {
    Course c;
    animPlay* zone = c.Volume(false, false, false);
    animPlay* jump = c.Volume(true, false, false);
    // The order matters: the vehicle enters the animation zone first. The same jump volume entered
    // on its own would set the time scale to 0.3.
    zone->OnTriggerEnter(*c.vehicle);
    EXPECT_TRUE(c.anim->enabled()) << "the scenery animation starts";
    EXPECT_FLOAT_EQ(c.body->drag, 0.6f);
    jump->OnTriggerEnter(*c.vehicle);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(c.rideCamera->Switch, 3);
    // The jump still ends after one game second; only the slow motion is left out.
    c.RunGame(1.05f);
    EXPECT_EQ(c.rideCamera->Switch, 0);
    EXPECT_EQ(c.body->drag, 0.0f);
}

TEST(ScriptedEventsTest, PausingHoldsTheJumpAndAResumeRunsTheRestAtNormalSpeed) {
    Course c;
    animPlay* jump = c.Volume(true, false, false);
    jump->OnTriggerEnter(*c.vehicle);
    c.RunGame(0.5f);
    Time::timeScale = 0.0f; // the pause
    // Five seconds of frames at scale 0 add no game time, so the jump still has 0.5 s to go
    // afterwards.
    c.w.RunFor(5.0f);
    EXPECT_EQ(c.rideCamera->Switch, 3) << "held";
    Time::timeScale = 1.0f; // the resume
    // The remaining stretch takes 0.55 s of frames. Had the resume gone back to 0.3, it would have
    // taken about 1.83 s.
    const float real = c.RunGame(0.55f);
    EXPECT_NEAR(real, 0.55f, 0.05f);
    EXPECT_EQ(c.rideCamera->Switch, 0);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(ScriptedEventsTest, DragZonesAndSpeedBreakers) {
    Course c;
    animPlay* breaker = c.Volume(false, false, true);
    animPlay* dragEnd = c.Volume(false, true, false);
    animPlay* all = c.Volume(true, true, true); // the jump flag decides
    breaker->OnTriggerEnter(*c.vehicle);
    EXPECT_FLOAT_EQ(c.body->drag, 0.8f);
    EXPECT_FALSE(c.anim->enabled());
    // Sets by hand the state a running jump leaves, so that the drag volume has a time scale and a
    // camera view to put back.
    Time::timeScale = 0.3f;
    c.rideCamera->Switch = 3;
    dragEnd->OnTriggerEnter(*c.vehicle);
    EXPECT_EQ(c.body->drag, 0.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_EQ(c.rideCamera->Switch, 0);
    // The scale is 1 at this point, so reading 0.3 afterwards shows that the jump won over the
    // other two flags.
    all->OnTriggerEnter(*c.vehicle);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.3f);
}

TEST(ScriptedEventsTest, OnlyThePlayersVehicleStartsAnything) {
    Course c;
    // Differs from the 0, 0.6 and 0.8 that volumes write, so a write of any of them would show.
    c.body->drag = 0.1f;
    GameObject* planes = c.w.Create("Planes2");
    planes->SetActive(false);
    auto* p = c.w.Create("PlanesVolume")->AddComponent<planesAnim>();
    p->plane_next = planes;
    GameObject* side = c.w.Create("SideCam");
    // Ride camera off and side camera on is the reverse of what the cut leaves, so both switches
    // can be seen.
    c.cameraObject->SetActive(false);
    auto* cut = c.w.Create("CutVolume")->AddComponent<changeToRccCam>();
    cut->rccCaaam = c.cameraObject;
    cut->sideCam = side;

    for (animPlay* v : {c.Volume(true, false, false), c.Volume(false, false, false)})
        v->OnTriggerEnter(*c.stranger);
    p->OnTriggerEnter(*c.stranger);
    cut->OnTriggerEnter(*c.stranger);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FLOAT_EQ(c.body->drag, 0.1f);
    EXPECT_FALSE(c.anim->enabled());
    EXPECT_FALSE(planes->activeSelf());
    EXPECT_TRUE(side->activeSelf());

    p->OnTriggerEnter(*c.vehicle);
    EXPECT_TRUE(planes->activeSelf());
    Time::timeScale = 0.3f;
    cut->OnTriggerEnter(*c.vehicle);
    EXPECT_TRUE(c.cameraObject->activeSelf());
    EXPECT_FALSE(side->activeSelf());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

TEST(ScriptedEventsTest, TouchingAVolumePutsTheVehicleInFirstGear) {
    Course c;
    auto* control = c.vehicle->AddComponent<BikeControl>();
    control->SetEnabled(false);
    control->currentGear = 4;
    // Volume() leaves bikeScript unset, so the last check shows that the volume found the
    // vehicle's control by itself.
    animPlay* v = c.Volume(false, false, true);
    Collision hit;
    hit.gameObject = c.stranger;
    v->OnCollisionEnter(hit);
    EXPECT_EQ(control->currentGear, 4);
    hit.gameObject = c.vehicle;
    v->OnCollisionEnter(hit);
    EXPECT_EQ(control->currentGear, 1);
    EXPECT_EQ(v->bikeScript.get(), control);
}

TEST(AnimatorTest, PlaysItsClipOnceOrBackAndForth) {
    World w;
    GameObject* o = w.Create("Gate");
    o->transform().SetLocalPosition({1, 0, 0});
    auto* a = o->AddComponent<Animator>();
    a->SetEnabled(false);
    a->offset = {0, 2, 0};
    a->duration = 1.0f;
    // Time spent disabled does not count: the clip starts from its beginning when enabled below.
    w.RunFor(1.0f);
    EXPECT_EQ(o->transform().localPosition().y, 0.0f) << "still until enabled";
    a->SetEnabled(true);
    w.RunFor(0.5f);
    // Half of the 1 s clip gives half of the offset: 0.5 * 2 = 1.
    EXPECT_NEAR(o->transform().localPosition().y, 1.0f, 0.05f);
    w.RunFor(1.0f);
    EXPECT_NEAR(o->transform().localPosition().y, 2.0f, 1e-4f) << "holds the end";
    // The offset is added to the pose the object started in, so x keeps its 1.
    EXPECT_NEAR(o->transform().localPosition().x, 1.0f, 1e-4f);
    a->pingPong = true;
    // The clock ran on while the end pose was held: 0.5 + 1.0 + 0.25 = 1.75. Going back, 2 - 1.75
    // = 0.25 of the clip remains, and 0.25 * 2 = 0.5.
    w.RunFor(0.25f); // 1.75 s in: on the way back
    EXPECT_NEAR(o->transform().localPosition().y, 0.5f, 0.05f);
    a->pingPong = false;
    a->loop = true;
    w.RunFor(0.5f); // 2.25 s in: a quarter into the next round
    EXPECT_NEAR(o->transform().localPosition().y, 0.5f, 0.05f);
}

} // namespace
} // namespace rb::test
