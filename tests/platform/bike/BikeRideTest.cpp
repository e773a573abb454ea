// A test ride over a fixture course (straight, ramp, gap, landing), and the ride camera and light
// bar riding along.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeTestSupport.h"
#include "platform/bike/PoliceLights.h"

namespace rb {
namespace {

using test::BikeRig;

// A 14-degree kicker whose lip (1.5 m up) is at z = 43, then a 17 m gap, then a landing slope
// from 2.5 m at z = 60 down to the ground at z = 80.
void BuildJump(test::World& w) {
    // Each piece is placed by its centre: a height of 1.5 centred at y = 0.75 stands on the
    // ground, and a length of 6 centred at z = 40 ends at the lip, z = 43.
    test::StaticPiece(w, "Kicker", "ramp", {0, 0.75f, 40}, {6, 1.5f, 6});
    GameObject* landing = test::StaticPiece(w, "Landing", "ramp", {0, 1.25f, 70}, {6, 2.5f, 20});
    // Turned round, its high end faces the oncoming bike at z = 60 and the slope falls away in the
    // riding direction.
    landing->transform().SetEulerAngles({0, 180, 0});
}

TEST(BikeRideTest, PlainThrottleTakesTheRampAndLandsUpright) {
    BikeRig r;
    BuildJump(r.w);
    r.control->accelFwd = 1.0f;
    int airSteps = 0, longestAir = 0;
    float highest = 0.0f, leastUpright = 1.0f;
    bool landed = false;
    for (int i = 0; i < 60 * 8; ++i) {
        r.w.Frame();
        const Vector3 p = r.bike->transform().position();
        highest = std::max(highest, p.y);
        // Consecutive frames with no wheel down; a single touching wheel restarts the count, while
        // longestAir keeps the record.
        airSteps = r.control->wheelsOnGround() == 0 ? airSteps + 1 : 0;
        longestAir = std::max(longestAir, airSteps);
        // The record never falls, so touching down on one wheel first still counts once the second
        // follows. The 20-frame threshold keeps short hops and the start on flat ground from
        // passing as the landing.
        if (longestAir > 20 && r.control->wheelsOnGround() == 2) landed = true;
        // Sampled from the landing frame on, so the bike's pitch in flight does not count.
        if (landed) leastUpright = std::min(leastUpright, r.Uprightness());
    }
    EXPECT_GT(longestAir, 30) << "in the air for over half a second (frames)";
    EXPECT_GT(highest, 2.0f) << "above the kicker's lip";
    // Without a landing leastUpright would keep its initial 1 and pass the next check, so this one
    // has to hold for that to mean anything.
    EXPECT_TRUE(landed);
    // The value is a cosine: 0.8 allows a tilt of about 37 degrees, the 0.98 below about 11.
    EXPECT_GT(leastUpright, 0.8f) << "never close to falling after the landing";
    EXPECT_GT(r.Uprightness(), 0.98f);
    EXPECT_GT(r.bike->transform().position().z, 100.0f) << "rode on past the landing";
    EXPECT_NEAR(r.bike->transform().position().x, 0.0f, 1.5f) << "kept its line";
    EXPECT_FALSE(r.control->crash);
}

TEST(BikeRideTest, CameraFollowsSwitchesViewsAndWatchesACrash) {
    BikeRig r;
    GameObject* camObject = r.w.Create("RideCamera");
    auto* cam = camObject->AddComponent<BikeCamera>();
    cam->targets = {r.bike};
    cam->riders = {r.control->bikeSetting.bikerMan};
    r.control->accelFwd = 1.0f;
    r.w.RunFor(2.0f);
    ASSERT_EQ(cam->target(), r.bike);
    const Vector3 bikeAt = r.bike->transform().position();
    const Vector3 camAt = camObject->transform().position();
    // The bike rides toward +z, so a smaller z is behind it.
    EXPECT_LT(camAt.z, bikeAt.z - 3.0f) << "behind";
    EXPECT_GT(camAt.y, bikeAt.y + 1.0f) << "above";
    // Viewpoints 1..3, then back to following.
    for (int k = 1; k <= 3; ++k) {
        cam->CameraSwitch();
        EXPECT_EQ(cam->Switch, k);
        // Switch changes within the call, but the camera is only checked at the view after a frame
        // has run.
        r.w.Frame();
        // Switch counts views from 1 because 0 means following, so Switch 1 is element 0.
        GameObject* view = r.control->bikeSetting.cameraSwitchView[static_cast<std::size_t>(k - 1)].get();
        EXPECT_LT(Vector3::Distance(camObject->transform().position(), view->transform().position()), 1e-3f);
    }
    cam->CameraSwitch();
    EXPECT_EQ(cam->Switch, 0);
    // A crash: it turns to watch the rider.
    r.bike->GetComponent<BikeAnimation>()->nechayGhir();
    r.w.RunFor(0.5f);
    GameObject* rider = r.control->bikeSetting.bikerMan.get();
    const Vector3 toRider = (rider->transform().position() - camObject->transform().position()).normalized();
    // Within about 8 degrees of straight at the rider.
    EXPECT_GT(Vector3::Dot(camObject->transform().forward(), toRider), 0.99f);
    // Disabled, it stays where it is.
    cam->SetEnabled(false);
    const Vector3 parked = camObject->transform().position();
    r.w.RunFor(0.5f);
    EXPECT_EQ(camObject->transform().position(), parked);
}

TEST(BikeRideTest, PoliceLightsFlashAndSoundOnlyWhileActive) {
    BikeSettings patrol;
    patrol.policeLights = true;
    BikeRig r(patrol);
    auto* lights = r.bike->GetComponent<PoliceLights>();
    ASSERT_NE(lights, nullptr);
    ASSERT_EQ(lights->lights.size(), 2u);
    r.w.Frame();
    auto lit = [&] {
        int n = 0;
        for (auto& l : lights->lights)
            n += l->activeSelf() ? 1 : 0;
        return n;
    };
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(lights->siren->enabled());
    lights->activeLight = true;
    r.w.Frame();
    EXPECT_EQ(lit(), 1);
    EXPECT_TRUE(lights->siren->enabled());
    const bool firstRed = lights->lights[0]->activeSelf();
    // Just over one interval gives one swap; after two, the first lamp would be back in its
    // earlier state.
    r.w.RunFor(lights->flashInterval + 0.02f);
    EXPECT_EQ(lit(), 1);
    EXPECT_NE(lights->lights[0]->activeSelf(), firstRed) << "the other lamp's turn";
    lights->activeLight = false;
    r.w.Frame();
    EXPECT_EQ(lit(), 0);
    EXPECT_FALSE(lights->siren->enabled());
}

} // namespace
} // namespace rb
