// The stage family's screens: the stage menu's play panel leaves the truck on its turntable in
// view (no button of it covers where the turntable and the truck on it stand on the screen, in a
// wide window and a 4:3 one), and the splash's title stays bright over its dimming panels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/App.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"

namespace rb::test {
namespace {

// Where a world point stands in a window of `width` x `height` pixels (y down from the top),
// seen through the camera on `eye`.
Vector2 OnScreen(const GameObject& eye, float fieldOfView, Vector3 world, int width, int height) {
    const Vector3 p = Quaternion::Inverse(eye.transform().rotation()) * (world - eye.transform().position());
    const float f = 1.0f / std::tan(fieldOfView * 0.5f * Mathf::Deg2Rad);
    const float halfH = static_cast<float>(height) * 0.5f;
    return {static_cast<float>(width) * 0.5f + p.x / p.z * f * halfH, halfH - p.y / p.z * f * halfH};
}

// The stage build with one of its scenes loaded.
struct StageApp {
    explicit StageApp(const char* scene) {
        Debug::SetEcho(false);
        AppOptions options;
        options.memoryStore = true;
        error = BuildListOf("stage", options.buildList);
        app = std::make_unique<App>(options);
        if (error.empty()) error = app->runtime().LoadNow(app->runtime().buildList().IndexOf(scene));
    }
    std::unique_ptr<App> app;
    std::string error;
};

TEST(StageLayoutTest, ThePlayPanelLeavesTheTruckOnItsTurntableInView) {
    StageApp stage("MainMenu");
    ASSERT_EQ(stage.error, "");
    App& app = *stage.app;
    GameObject* eye = app.runtime().FindPath("/MenuCamera");
    GameObject* plinth = app.runtime().FindPath("/TruckPodium/Plinth");
    GameObject* panel = app.runtime().FindPath("/Canvas/PlayPanel");
    ASSERT_TRUE(eye && plinth && panel);
    const float fov = eye->GetComponent<Camera>()->fieldOfView;
    // The plinth's rim, and a truck's height (the trucks stand under 3 m) over its middle.
    const Vector3 centre = plinth->transform().position();
    const float radius = plinth->transform().localScale().x * 0.5f;
    std::vector<Vector3> marks;
    for (int i = 0; i < 16; ++i) {
        const float a = static_cast<float>(i) * 2.0f * Mathf::PI / 16.0f;
        marks.push_back(centre + Vector3{radius * std::cos(a), 0.1f, radius * std::sin(a)});
    }
    for (float x : {-1.3f, 1.3f})
        marks.push_back(centre + Vector3{x, 3.0f, 0});

    std::vector<GameObject*> buttons;
    for (Transform* child : panel->transform().children())
        if (child->gameObject().GetComponent<Selectable>() && child->gameObject().activeSelf())
            buttons.push_back(&child->gameObject());
    ASSERT_GE(buttons.size(), 3u);
    for (const auto& [w, h] : {std::pair{1280, 720}, {1920, 1080}, {1024, 768}}) {
        Screen::SetSize(w, h);
        app.runtime().Frame(1.0f / 60);
        Rect stand{1e9f, 1e9f, 0, 0};
        float xMax = -1e9f, yMax = -1e9f;
        for (const Vector3& m : marks) {
            const Vector2 s = OnScreen(*eye, fov, m, w, h);
            stand.x = std::min(stand.x, s.x);
            stand.y = std::min(stand.y, s.y);
            xMax = std::max(xMax, s.x);
            yMax = std::max(yMax, s.y);
        }
        stand.width = xMax - stand.x;
        stand.height = yMax - stand.y;
        for (GameObject* b : buttons) {
            const Rect r = PlaceOnScreen(*b)->screen;
            SCOPED_TRACE(b->name() + " at " + std::to_string(w) + "x" + std::to_string(h));
            EXPECT_FALSE(r.x < stand.xMax() && stand.x < r.xMax() && r.y < stand.yMax() && stand.y < r.yMax())
                << "over the turntable: " << r.x << "," << r.y << " " << r.width << "x" << r.height << " vs "
                << stand.x << "," << stand.y << " " << stand.width << "x" << stand.height;
        }
    }
    Screen::Reset();
}

// The notice and the loading view dim the whole screen; drawn before them, the title showed
// through as a second, dark band above the notice's own heading.
TEST(StageLayoutTest, TheSplashTitleIsDrawnOverItsDimmingPanels) {
    StageApp stage("Splash");
    ASSERT_EQ(stage.error, "");
    App& app = *stage.app;
    GameObject* canvas = app.runtime().FindPath("/Canvas");
    ASSERT_NE(canvas, nullptr);
    const auto& children = canvas->transform().children();
    std::size_t logo = children.size(), panels = 0;
    for (std::size_t i = 0; i < children.size(); ++i) {
        GameObject& o = children[i]->gameObject();
        if (o.name() == "Logo") logo = i;
        auto* rt = o.GetComponent<RectTransform>();
        const bool fullScreen = rt && rt->anchorMin == Vector2{0, 0} && rt->anchorMax == Vector2{1, 1};
        if (fullScreen && o.GetComponent<Graphic>()) {
            ++panels;
            EXPECT_LT(i, logo) << o.name() << " is drawn over the title";
        }
    }
    EXPECT_LT(logo, children.size());
    EXPECT_EQ(panels, 2u) << "the notice and the loading view";
}

} // namespace
} // namespace rb::test
