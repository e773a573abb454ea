// Both ride cameras with a real bike where a careless eye ends up in or under what it should look
// at: a bike backing off the end of a road slab high in the air, and a bike dropping into the
// sea. Every frame is checked, in the follow view and at the vehicle's viewpoints.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeTestSupport.h"
#include "platform/bike/EyeClearance.h"
#include "platform/render/Camera.h"
#include "ride/BikeCameraOriginal.h"

namespace rb {
namespace {

enum class Which { Sport, Package };

struct Case {
    const char* what;
    Which camera;
    int view; // 0 follow, k the vehicle's viewpoint k
};

const Case kCases[] = {
    {"sport camera, follow", Which::Sport, 0},
    {"sport camera, viewpoint beside the bike", Which::Sport, 2},
    {"package camera, follow", Which::Package, 0},
    {"package camera, viewpoint beside the bike", Which::Package, 2},
};

// A shipped bike at `at` facing +z, and the chosen camera following it on layer 0's ground.
struct Ride {
    test::World w;
    GameObject* bike = nullptr;
    BikeControl* control = nullptr;
    GameObject* eye = nullptr;

    Ride(const Case& c, Vector3 at, GameObject* (*scenery)(test::World&)) {
        GameObject* sea = scenery(w);
        bike = BuildBike(w.scene(), test::ShippedBikes().at(0), "Bike");
        bike->transform().SetPosition(at);
        control = bike->GetComponent<BikeControl>();
        eye = w.Create("RideCamera");
        eye->SetActive(false);
        eye->AddComponent<Camera>();
        if (c.camera == Which::Sport) {
            auto* cam = eye->AddComponent<BikeCameraOriginal>();
            cam->target = bike;
            cam->lineOfSightMask = 1;
            cam->water = sea;
            eye->SetActive(true);
            cam->Switch = c.view;
        } else {
            auto* cam = eye->AddComponent<BikeCamera>();
            cam->targets = {bike};
            cam->groundMask = 1;
            cam->water = sea;
            cam->Switch = c.view;
            eye->SetActive(true);
        }
    }
    Vector3 Eye() const { return eye->transform().position(); }
    Vector3 Bike() const { return bike->transform().position(); }
};

// 8 m of road from z = -6 to z = 30, its top at y = 0, nothing under it.
GameObject* Slab(test::World& w) {
    test::StaticPiece(w, "Road", "box", {0, -0.5f, 12}, {8, 1, 36});
    return nullptr;
}

GameObject* OpenSea(test::World& w) {
    GameObject* sea = w.Create("Water");
    sea->transform().SetPosition({0, -2, 0});
    return sea;
}

TEST(RideCameraClearanceTest, BackingOffARoadsEndTheEyeStaysUpAtTheRoadOutsideTheSlab) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Ride r(c, {0, 0.05f, -2}, Slab);
        bool fell = false;
        float lowest = 1e9f;
        for (int frame = 0; frame < 240; ++frame) { // 4 s
            r.control->accelBack = -1.0f;
            r.w.Frame();
            const Vector3 e = r.Eye();
            lowest = std::min(lowest, e.y);
            // Never in the slab (x -4..4, y -1..0, z -6..30).
            EXPECT_FALSE(e.x > -4 && e.x < 4 && e.y > -1 && e.y < 0 && e.z > -6 && e.z < 30)
                << "frame " << frame << " eye in the road at " << e.x << ", " << e.y << ", " << e.z;
            fell = fell || r.Bike().y < -5;
        }
        ASSERT_TRUE(fell) << "the bike never went off the road's end";
        // Up at the road it left, however far the bike has fallen.
        EXPECT_GT(lowest, 0.3f);
    }
}

TEST(RideCameraClearanceTest, TheEyeStaysOverTheSeaWhenTheBikeGoesIntoIt) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // Dropped from 1 m over the water, with nothing to land on.
        Ride r(c, {0, -1, 0}, OpenSea);
        float lowest = 1e9f;
        for (int frame = 0; frame < 180; ++frame) { // 3 s
            r.w.Frame();
            lowest = std::min(lowest, r.Eye().y);
        }
        ASSERT_LT(r.Bike().y, -20.0f) << "the bike never went under";
        EXPECT_GE(lowest, -2 + EyeClearance::kOverSea - 1e-4f);
    }
}

// Riding along on the flat, neither camera's eye is moved from where it puts it: 2.71 m
// (Sport) and 3.25 m (package) over the bike, well clear of the road.
TEST(RideCameraClearanceTest, OnTheFlatTheEyeIsWhereTheCameraPutsIt) {
    for (const Which which : {Which::Sport, Which::Package}) {
        const Case c{which == Which::Sport ? "sport" : "package", which, 0};
        SCOPED_TRACE(c.what);
        Ride r(c, {0, 0.05f, 0}, Slab);
        for (int frame = 0; frame < 90; ++frame) {
            r.control->accelFwd = 1.0f;
            r.w.Frame();
        }
        const float over = r.Eye().y - r.Bike().y;
        EXPECT_NEAR(over,
                    which == Which::Sport ? 1 + 5 * std::sin(20 * Mathf::Deg2Rad)
                                          : 2 + 6 * std::sin(12 * Mathf::Deg2Rad),
                    0.01f);
    }
}

} // namespace
} // namespace rb
