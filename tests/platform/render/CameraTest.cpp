// Camera::main and the render types as scene files write them.
#include "platform/render/Camera.h"

#include <gtest/gtest.h>

#include "platform/core/SceneLoader.h"
#include "platform/render/CameraShake.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

namespace rb::test {
namespace {

TEST(CameraTest, MainIsTheFirstEnabledTaggedCameraOnAnActiveObject) {
    World world;
    EXPECT_EQ(Camera::main(), nullptr);
    auto* untagged = world.Create("Minimap")->AddComponent<Camera>();
    auto* menu = world.Create("MenuCamera");
    menu->SetTag("MainCamera");
    auto* menuCam = menu->AddComponent<Camera>();
    auto* ride = world.Create("RideCamera");
    ride->SetTag("MainCamera");
    auto* rideCam = ride->AddComponent<Camera>();
    (void)untagged;

    // Three cameras are enabled by now. The untagged one came first and is passed over, so the tag
    // counts before the order does.
    EXPECT_EQ(Camera::main(), menuCam);
    menuCam->SetEnabled(false);
    EXPECT_EQ(Camera::main(), rideCam) << "a disabled camera is skipped";
    ride->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr) << "a camera on an inactive object is skipped";
    // The order of these two calls matters. The ride camera becomes available again before the
    // menu camera is enabled, so it now comes first although it was created later.
    ride->SetActive(true);
    menuCam->SetEnabled(true);
    EXPECT_EQ(Camera::main(), rideCam) << "first in the order they were enabled";
    ride->SetTag("Untagged");
    EXPECT_EQ(Camera::main(), menuCam) << "the tag is read at the call";
    // The ride camera has lost its tag, so the menu camera is the last match. The lookup is
    // checked after a full frame, so nothing here says whether it changes sooner.
    Destroy(menu);
    world.Frame();
    EXPECT_EQ(Camera::main(), nullptr);
}

TEST(CameraTest, SceneFilesSetRenderFields) {
    World world([](Scene& s) {
        const char* text = R"({"objects": [
            {"name": "Sun", "components": [{"type": "Light", "fields": {"type": "Directional", "intensity": 1.2}}]},
            {"name": "Cam", "tag": "MainCamera",
             "components": [{"type": "Camera", "fields": {"fieldOfView": 75, "farClipPlane": 500}}]},
            {"name": "Belt", "components": [{"type": "MeshRenderer", "fields": {
                "mesh": "plane", "castShadows": false,
                "material": {"color": [1, 0, 0], "mainTexture": "belt", "mainTextureOffset": [0.25, 0]}}}]}
        ]})";
        // An empty message means the load succeeded. A fatal assertion leaves only this lambda, so
        // the test body still goes on to its own checks.
        ASSERT_EQ(SceneLoader::LoadText(text, "render.json", s).message(), "");
    });
    ASSERT_NE(Camera::main(), nullptr);
    EXPECT_FLOAT_EQ(Camera::main()->fieldOfView, 75);
    EXPECT_FLOAT_EQ(Camera::main()->farClipPlane, 500);
    auto* belt = world.scene().FindPath("/Belt")->GetComponent<MeshRenderer>();
    EXPECT_EQ(belt->mesh, "plane");
    EXPECT_FALSE(belt->castShadows);
    EXPECT_EQ(belt->material.color, Color::red());
    EXPECT_EQ(belt->material.mainTexture, "belt");
    EXPECT_EQ(belt->material.mainTextureOffset, (Vector2{0.25f, 0}));
    EXPECT_FLOAT_EQ(world.scene().FindPath("/Sun")->GetComponent<Light>()->intensity, 1.2f);

    // An unknown enum name must fail the load with a message that names both the component type
    // and the field.
    Scene bad("bad", -1);
    const std::string error =
        SceneLoader::LoadText(
            R"({"objects": [{"name": "X", "components": [{"type": "Light", "fields": {"type": "Spot"}}]}]})",
            "bad.json", bad)
            .message();
    EXPECT_NE(error.find("Light.type"), std::string::npos) << error;
}

} // namespace
} // namespace rb::test

namespace rb {
namespace {

// A shake pushes the main camera about while it lasts, fading, and leaves it where it was; a
// camera that a script places each frame is never dragged off by the pushes.
TEST(CameraShakeTest, ShakesTheMainCameraThenLeavesItWhereItWas) {
    test::World w;
    GameObject* cam = w.Create("Cam");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();
    cam->transform().SetPosition({1, 2, 3});
    GameObject* boom = w.Create("Boom");
    // The object is inactive while the component is added, so the shake starts at the activation
    // below and the first measured frame belongs to it.
    boom->SetActive(false);
    auto* shake = boom->AddComponent<CameraShake>();
    boom->SetActive(true);
    float furthest = 0;
    for (int i = 0; i < 20; ++i) {
        w.Frame();
        // Keeps the largest offset over 20 frames, since any single frame may lie close to the
        // rest position. The upper bound below allows one per cent over the amplitude for
        // rounding.
        furthest = std::max(furthest, (cam->transform().position() - Vector3(1, 2, 3)).magnitude());
    }
    EXPECT_GT(furthest, 0.05f) << "it shook";
    EXPECT_LE(furthest, shake->amplitude * 1.01f);
    // This run has to outlast the shake, because the checks after it expect no time remaining and
    // the camera back at its start.
    w.RunFor(1.0f);
    EXPECT_EQ(shake->remaining(), 0.0f);
    EXPECT_LT((cam->transform().position() - Vector3(1, 2, 3)).magnitude(), 1e-5f) << "back where it was";

    // Placed by a script every frame: each frame starts from the script's place.
    boom->SetActive(false);
    // Switching the object off and on starts a second shake on the same component.
    boom->SetActive(true);
    for (int i = 0; i < 20; ++i) {
        // The position is set before the frame runs, so the shake must push from here. Going back
        // to the place held in the first shake, (1, 2, 3), would put the camera about 5.4 units
        // away.
        cam->transform().SetPosition({5, 5, 5});
        w.Frame();
        EXPECT_LT((cam->transform().position() - Vector3(5, 5, 5)).magnitude(), shake->amplitude * 1.01f);
    }
}

} // namespace
} // namespace rb
