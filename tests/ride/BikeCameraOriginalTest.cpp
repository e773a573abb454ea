// The alternative ride camera against a motorbike controller, at a fixed frame time of 1/60 s:
// field of view from speed, the HUD instruments, the follow view with its line of sight, the
// viewpoints, the crash view, the reset, the keys and the ride setters.
#include <gtest/gtest.h>

#include <vector>

#include "platform/bike/BikeControl.h"
#include "platform/bike/PoliceLights.h"
#include "platform/core/Input.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "ride/BikeCameraOriginal.h"
#include "support/World.h"

namespace rb {
namespace {

constexpr float kDt = test::World::kDt;

// A vehicle at the origin facing +z with a rider and `views` viewpoints, and the camera pointed at
// it before it wakes. The controller has no body unless asked, so its figures stay as a test sets
// them.
struct Rig {
    test::World w;
    GameObject* bike = nullptr;
    BikeControl* control = nullptr;
    Rigidbody* body = nullptr;
    GameObject* rider = nullptr;
    std::vector<GameObject*> views;
    GameObject* camObject = nullptr;
    Camera* cam = nullptr;
    BikeCameraOriginal* follow = nullptr;
    Image* needle = nullptr;
    Image* bar = nullptr;
    Text* speed = nullptr;
    Text* gear = nullptr;

    explicit Rig(int viewpoints = 3, bool withBody = false) {
        bike = w.Create("Bike");
        bike->SetTag("Player");
        if (withBody) {
            body = bike->AddComponent<Rigidbody>();
            body->useGravity = false;
            body->mass = 200.0f;
            bike->AddComponent<BoxCollider>();
        }
        control = bike->AddComponent<BikeControl>();
        control->powerShift = 100.0f;
        rider = w.Create("BikerMan", bike);
        rider->transform().SetLocalPosition({0, 1, 0});
        control->bikeSetting.bikerMan = rider;
        for (int i = 0; i < viewpoints; ++i) {
            GameObject* v = w.Create("CameraView" + std::to_string(i + 1), bike);
            v->transform().SetLocalPosition({static_cast<float>(3 * (i + 1)), 2, -4});
            v->transform().SetLocalRotation(Quaternion::Euler(10, -30.0f * static_cast<float>(i + 1), 0));
            control->bikeSetting.cameraSwitchView.push_back(v);
            views.push_back(v);
        }
        GameObject* hud = w.Create("Hud");
        needle = w.Create("Needle", hud)->AddComponent<Image>();
        bar = w.Create("ShiftBar", hud)->AddComponent<Image>();
        speed = w.Create("Speed", hud)->AddComponent<Text>();
        gear = w.Create("Gear", hud)->AddComponent<Text>();

        camObject = w.Create("RideCamera");
        camObject->SetActive(false);
        cam = camObject->AddComponent<Camera>();
        follow = camObject->AddComponent<BikeCameraOriginal>();
        follow->target = bike;
        follow->BikeUI = {needle, bar, speed, gear};
        camObject->SetActive(true);
    }

    Transform& self() const { return camObject->transform(); }
    float PivotDistance() const {
        return Vector3::Distance(self().position(),
                                 bike->transform().position() + Vector3(0, follow->height, 0));
    }
    void Key(KeyCode k) {
        Input::QueueKey(k, true);
        w.Frame();
        Input::QueueKey(k, false);
        w.Frame();
    }
};

TEST(BikeCameraOriginalTest, TakesTheVehiclesViewpointsAndRiderAtCreation) {
    Rig r;
    EXPECT_EQ(r.follow->bikeScript.get(), r.control);
    EXPECT_EQ(r.follow->BikerMan.get(), r.rider);
    ASSERT_EQ(r.follow->cameraSwitchView.size(), 3u);
    EXPECT_EQ(r.follow->cameraSwitchView[2].get(), r.views[2]);
}

TEST(BikeCameraOriginalTest, FieldOfViewWidensWithSpeed) {
    const struct {
        float speed, fov;
    } cases[] = {
        {0, 60},   // standstill
        {150, 75}, // a degree per 10 of the speed figure
        {300, 90}, // the widest
        {420, 90}, // and no wider
    };
    Rig r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.speed);
        r.control->speed = c.speed;
        r.w.Frame();
        EXPECT_NEAR(r.cam->fieldOfView, c.fov, 1e-4f);
    }
}

TEST(BikeCameraOriginalTest, NeedleAndBoostBarFollowTheEngineAndTheGauge) {
    const struct {
        float rpm;
        float thisAngle;
        float needleZ; // as read back, in [0, 360)
    } cases[] = {
        {0, -175, 175},    // standstill: 175 degrees
        {3500, 0, 0},      // straight up
        {5300, 90, 270},   // -90 degrees
        {7000, 90, 270},   // clamped there
        {1000, -125, 125}, // 1 degree per 20 rpm
    };
    Rig r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rpm);
        r.control->motorRPM = c.rpm;
        r.w.Frame();
        EXPECT_NEAR(r.follow->thisAngle, c.thisAngle, 1e-3f);
        const Vector3 e = r.needle->transform().eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(e.z, c.needleZ), 0, 1e-2f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 1e-3f);
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, 0), 0, 1e-3f);
    }
    for (float gauge : {100.0f, 40.0f, 0.0f}) {
        r.control->powerShift = gauge;
        r.w.Frame();
        const Vector3 s = r.bar->transform().localScale();
        EXPECT_FLOAT_EQ(s.x, gauge / 100.0f);
        EXPECT_FLOAT_EQ(s.y, 1.0f);
    }
    r.control->speed = 37.9f;
    r.control->currentGear = 2;
    r.w.Frame();
    EXPECT_EQ(r.speed->text, "37");
    EXPECT_EQ(r.gear->text, "2");
    EXPECT_EQ(r.follow->gearst, 2);
}

// A wall across the line of sight pulls the camera in to the hit; off the mask, or with an
// empty mask, nothing stops it 5 m back.
TEST(BikeCameraOriginalTest, LineOfSightStopsInFrontOfObstaclesOnItsMask) {
    const struct {
        const char* what;
        int wallLayer;
        int mask;
        bool blocked;
    } cases[] = {
        {"wall on the mask", 8, 1 << 8, true},
        {"wall on another layer", 9, 1 << 8, false},
        {"empty mask", 8, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        GameObject* wall = r.w.Create("Wall");
        wall->SetLayer(c.wallLayer);
        wall->transform().SetPosition({0, 0, -3});
        wall->AddComponent<BoxCollider>()->size = {20, 20, 0.2f};
        r.follow->lineOfSightMask = c.mask;
        r.w.Frames(3);
        // Looking down 20 degrees, the backward ray meets the wall's face (z = -2.9) at 2.9 / cos 20.
        const float expected = c.blocked ? 2.9f / std::cos(20.0f * Mathf::Deg2Rad) : 5.0f;
        EXPECT_NEAR(r.PivotDistance(), expected, 1e-3f);
        const Vector3 pivot(0, 1, 0);
        EXPECT_NEAR(r.follow->AdjustLineOfSight(pivot, Vector3::back()), c.blocked ? 2.9f : 5.0f, 1e-3f);
    }
}

// The vehicle's own colliders never block the view of it, however far they reach up behind it.
TEST(BikeCameraOriginalTest, TheVehiclesOwnCollidersNeverBlockItsView) {
    Rig r(3, true);
    // A block of the bike's own, high up behind it, where the backward ray passes 3 m out.
    auto* tail = r.bike->GetComponent<BoxCollider>();
    tail->center = {0, 2.5f, -3};
    tail->size = {1, 1, 1};
    GameObject* wall = r.w.Create("Wall");
    wall->transform().SetPosition({0, 0, -4.5f});
    wall->AddComponent<BoxCollider>()->size = {20, 20, 0.2f};
    wall->SetActive(false);
    r.follow->lineOfSightMask = 1;
    r.w.Frames(3);
    EXPECT_NEAR(r.PivotDistance(), 5.0f, 1e-3f);
    wall->SetActive(true); // something else on the mask still does
    r.w.Frames(1);
    EXPECT_NEAR(r.PivotDistance(), 4.4f / std::cos(20.0f * Mathf::Deg2Rad), 1e-3f);
}

TEST(BikeCameraOriginalTest, FollowTurnsWithTheYawOnlyWithoutOvershootTheShortWay) {
    Rig r;
    r.w.Frames(2);
    // Nose up on a ramp and turned to 80 degrees: the camera's pitch stays its own.
    r.bike->transform().SetEulerAngles({-25, 80, 0});
    float last = 0;
    for (int i = 0; i < 180; ++i) {
        r.w.Frame();
        const float yaw = r.self().eulerAngles().y;
        ASSERT_LE(yaw, 80.0f + 1e-3f) << "no overshoot, frame " << i;
        ASSERT_GE(yaw, last - 1e-3f) << "steadily toward the bike, frame " << i;
        last = yaw;
        ASSERT_NEAR(r.self().eulerAngles().x, 20.0f, 1e-3f);
    }
    EXPECT_NEAR(last, 80.0f, 0.05f);
    EXPECT_NEAR(r.PivotDistance(), 5.0f, 1e-3f);

    // From 80 to 340 the short way is down through 0, never through 180.
    r.bike->transform().SetEulerAngles({0, 340, 0});
    for (int i = 0; i < 180; ++i) {
        r.w.Frame();
        const float d = Mathf::DeltaAngle(80.0f, r.self().eulerAngles().y);
        ASSERT_LE(d, 1e-3f) << "frame " << i;
        ASSERT_GE(d, -100.0f - 1e-3f) << "frame " << i;
    }
    EXPECT_NEAR(Mathf::DeltaAngle(r.self().eulerAngles().y, 340.0f), 0, 0.05f);
}

TEST(BikeCameraOriginalTest, ViewpointsCycleBackToFollowAndTheViewSettles) {
    Rig r;
    r.w.Frame();
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        r.follow->CameraSwitch();
        seen.push_back(r.follow->Switch);
    }
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 0}));

    r.Key(KeyCode::C); // the C key advances the same way
    ASSERT_EQ(r.follow->Switch, 1);
    EXPECT_LT(Vector3::Distance(r.self().position(), r.views[0]->transform().position()), 1e-4f)
        << "placed at the viewpoint at once";
    EXPECT_GT(Quaternion::Angle(r.self().rotation(), r.views[0]->transform().rotation()), 1.0f)
        << "but turns toward its orientation over several frames";
    r.w.RunFor(2.0f);
    EXPECT_LT(Quaternion::Angle(r.self().rotation(), r.views[0]->transform().rotation()), 0.1f);
}

TEST(BikeCameraOriginalTest, AVehicleWithoutViewpointsStaysInTheFollowView) {
    Rig bare(0);
    bare.follow->CameraSwitch();
    EXPECT_EQ(bare.follow->Switch, 0);
}

TEST(BikeCameraOriginalTest, CrashWatchesTheRiderUntilItClears) {
    Rig r;
    r.w.Frames(5);
    const Vector3 stood = r.self().position();
    r.rider->transform().SetPosition({4, 0.3f, 6}); // thrown off
    r.control->crash = true;
    r.Key(KeyCode::C);
    EXPECT_EQ(r.follow->Switch, 1) << "the key still advances the view";
    EXPECT_LT(Vector3::Distance(r.self().position(), stood), 1e-4f) << "stands where it was";
    const Vector3 toRider = (r.rider->transform().position() - stood).normalized();
    EXPECT_GT(Vector3::Dot(r.self().forward(), toRider), 0.9999f) << "looks at the rider";

    r.control->crash = false;
    r.w.Frame();
    EXPECT_LT(Vector3::Distance(r.self().position(), r.views[0]->transform().position()), 1e-4f)
        << "the chosen view takes over";
}

TEST(BikeCameraOriginalTest, ResetLiftsHardFacesTheCameraAndLocksOutForTwoSeconds) {
    Rig r(3, true);
    r.control->SetEnabled(false); // the body alone: no suspension or lean forces
    r.w.Frames(3);                // the body joins the physics world at its first step
    ASSERT_TRUE(r.body->inWorld());
    auto tilt = [&] {
        r.body->SetVelocity({0, 0, 0});
        r.body->SetAngularVelocity({0, 0, 0});
        r.bike->transform().SetEulerAngles({20, 100, 70});
    };
    tilt();
    const float cameraYaw = r.self().eulerAngles().y;
    r.Key(KeyCode::G);
    // The key's frame counts down after the reset, then the frame after it.
    EXPECT_NEAR(r.follow->restTime, 2.0f - 2 * kDt, 1e-5f);
    const Vector3 e = r.bike->transform().eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 0.5f);
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, cameraYaw), 0, 0.5f) << "yaw of the camera";
    // 500000 N on 200 kg for one 0.02 s step.
    EXPECT_NEAR(r.body->velocity().y, 50.0f, 0.5f);

    r.w.RunFor(1.0f);
    tilt();
    r.follow->RestBike(); // within the lock-out: refused
    r.w.Frames(2);
    EXPECT_EQ(r.body->velocity().y, 0.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(r.bike->transform().eulerAngles().z, 70), 0, 0.5f);

    r.w.RunFor(1.0f);
    EXPECT_EQ(r.follow->restTime, 0.0f);
    r.follow->RestBike();
    r.w.Frames(2);
    EXPECT_GT(r.body->velocity().y, 40.0f) << "accepted again after 2 s";
}

// R is the ride controls' reset in the key map: the camera leaves it alone, and reloads the level
// on Backspace only.
TEST(BikeCameraOriginalTest, BackspaceReloadsTheLevelAndRLeavesTheRideAlone) {
    // The level: an empty scene on the build list, the ride made in it once it has loaded.
    test::World w([](Scene&) {});
    GameObject* bike = w.Create("Bike");
    bike->AddComponent<BikeControl>();
    GameObject* camObject = w.Create("RideCamera");
    camObject->AddComponent<Camera>();
    camObject->AddComponent<BikeCameraOriginal>()->target = bike;
    auto key = [&](KeyCode k) {
        Input::QueueKey(k, true);
        w.Frame();
        Input::QueueKey(k, false);
        w.Frames(3);
    };
    key(KeyCode::R);
    EXPECT_NE(w.runtime().FindPath("/Bike"), nullptr) << "the ride goes on";
    key(KeyCode::Backspace);
    EXPECT_EQ(w.runtime().FindPath("/Bike"), nullptr) << "the level's scene loaded afresh";
}

TEST(BikeCameraOriginalTest, SettersWriteTheControllerAtOnceAndELightsTheBar) {
    Rig r;
    auto* lights = r.bike->AddComponent<PoliceLights>();
    r.follow->BikeAccelForward(0.7f);
    r.follow->BikeAccelBack(-1.0f);
    r.follow->BikeSteer(-0.4f);
    r.follow->BikeHandBrake(true);
    r.follow->BikeShift(true);
    EXPECT_FLOAT_EQ(r.control->accelFwd, 0.7f);
    EXPECT_FLOAT_EQ(r.control->accelBack, -1.0f);
    EXPECT_FLOAT_EQ(r.control->steerAmount, -0.4f);
    EXPECT_TRUE(r.control->brake);
    EXPECT_TRUE(r.control->shift);

    r.Key(KeyCode::E);
    EXPECT_TRUE(lights->activeLight);
    r.Key(KeyCode::E);
    EXPECT_FALSE(lights->activeLight);
}

TEST(BikeCameraOriginalTest, WithoutATargetTheCameraStandsStillAndTheHudRests) {
    Rig r;
    r.w.Frame();
    r.follow->target = nullptr;
    r.speed->text = "untouched";
    r.control->speed = 200;
    const Vector3 stood = r.self().position();
    r.w.Frames(10);
    EXPECT_EQ(r.self().position(), stood);
    EXPECT_EQ(r.speed->text, "untouched");
    EXPECT_FLOAT_EQ(r.cam->fieldOfView, 60.0f);
}

} // namespace
} // namespace rb
