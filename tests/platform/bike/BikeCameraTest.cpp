// The ride camera's heading: it eases towards its target's from wherever it actually points,
// also when something else has turned it since its last frame.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/bike/BikeCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "support/World.h"

namespace rb {
namespace {

float Heading(const GameObject& g) {
    return g.transform().rotation().eulerYaw();
}

TEST(BikeCameraTest, EasesFromWhereverItWasLastTurned) {
    struct Case {
        const char* what;
        Quaternion turn; // put on the camera between two frames
        float pitch;     // the camera's Angle from then on
        float nearYaw;   // where its heading is expected one frame later
    };
    const Case cases[] = {
        {"turned aside", Quaternion::Euler(12, 90, 0), 12, 90},
        {"turned back", Quaternion::Euler(12, 270, 0), 12, 270},
        {"pitch changed as well", Quaternion::Euler(30, 90, 0), 30, 90},
    };
    for (const Case& c : cases) {
        test::World w;
        GameObject* bike = w.Create("Bike");
        GameObject* camObject = w.Create("RideCamera");
        auto* cam = camObject->AddComponent<BikeCamera>();
        cam->targets = {bike};
        w.RunFor(2.0f);
        ASSERT_NEAR(Mathf::DeltaAngle(Heading(*camObject), 0.0f), 0.0f, 0.01f) << c.what;

        camObject->transform().SetRotation(c.turn);
        cam->Angle = c.pitch;
        w.Frame();
        // One frame of easing (0.3 s to catch up) moves it only a few degrees from there.
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(Heading(*camObject), c.nearYaw)), 10.0f) << c.what;

        // Left alone it comes round behind the target again.
        w.RunFor(3.0f);
        EXPECT_LT(std::fabs(Mathf::DeltaAngle(Heading(*camObject), 0.0f)), 0.5f) << c.what;
    }
}

} // namespace
} // namespace rb
