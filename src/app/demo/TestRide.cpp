/*
 * Lays out a small rideable scene in code: ground, two jumps, cones, a bonfire, a keyboard-driven
 * bike, a following camera and a line of help text. BuildTestRide reads the bike settings before
 * it creates anything, so a failed read returns its message with the scene untouched. Piece and
 * Jump then place the course. The bike is built before the camera, because the camera's follow
 * lists take the bike and its rider.
 */
#include "app/demo/TestRide.h"

#include <vector>

#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace rb {
namespace {

// A piece that is seen and collided with; `collide` false for decoration.
GameObject* Piece(Scene& s, const std::string& name, const char* mesh, Vector3 at, Vector3 scale, Color color,
                  bool collide = true, Vector3 euler = {}) {
    GameObject* o = s.CreateObject(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalEulerAngles(euler);
    o->transform().SetLocalScale(scale);
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = mesh;
    r->material.color = color;
    // The collider takes the same mesh as the renderer, so what is hit matches what is seen.
    if (collide) o->AddComponent<MeshCollider>()->mesh = mesh;
    return o;
}

// A kicker whose lip stands `lip` metres up at z + 3, a gap, and a landing slope back down.
void Jump(Scene& s, const std::string& name, float z, float lip) {
    const Color orange{0.93f, 0.55f, 0.15f, 1};
    // With z 40 and lip 1.5 the kicker covers z 37 to 43. The landing is centred at z 70, covers
    // 60 to 80 and is 2.4 m high, which leaves a 17 m gap. Its half turn puts the high end toward
    // the kicker.
    Piece(s, name + "Kicker", "ramp", {0, lip / 2, z}, {6, lip, 6}, orange);
    Piece(s, name + "Landing", "ramp", {0, lip * 0.8f, z + 30}, {6, lip * 1.6f, 20}, orange, true,
          {0, 180, 0});
}

} // namespace

std::string BuildTestRide(Scene& s, const std::string& contentDir) {
    std::vector<BikeSettings> bikes;
    // Inside this if, `s` is the load status and hides the scene of the same name.
    if (Status s = LoadBikeSettings(contentDir + "/bikes/bikes.json", bikes); !s) return s.message();
    if (bikes.empty()) return contentDir + "/bikes/bikes.json: no bikes";

    GameObject* sun = s.CreateObject("Sun");
    sun->transform().SetLocalEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();

    // One metre thick and centred at -0.5, so its top lies at y 0, the level the other heights
    // count from.
    Piece(s, "Ground", "box", {0, -0.5f, 200}, {80, 1, 520}, {0.45f, 0.62f, 0.35f, 1});
    // Its top is 1 cm above the ground, so the two surfaces don't coincide. It has no collider:
    // the wheels roll on Ground.
    Piece(s, "Road", "box", {0, 0.005f, 200}, {8, 0.01f, 520}, {0.3f, 0.3f, 0.32f, 1}, false);
    Jump(s, "First", 40, 1.5f);
    Jump(s, "Second", 160, 2.5f);
    for (int i = 0; i < 24; ++i) {
        // Pairs from z 10 to 424 (10 + 18 * 23), at 5.5 m either side, outside the road's 4 m half
        // width.
        const float z = 10.0f + 18.0f * static_cast<float>(i);
        for (float x : {-5.5f, 5.5f})
            Piece(s, "Cone", "cone", {x, 0.4f, z}, {0.5f, 0.8f, 0.5f}, {1, 0.45f, 0.1f, 1}, false);
    }

    // A bonfire beside the road, for something alive to look at.
    Piece(s, "Logs", "cylinder", {9, 0.15f, 18}, {1.2f, 0.3f, 1.2f}, {0.35f, 0.22f, 0.12f, 1}, false);
    for (ParticlePreset preset : {ParticlePreset::Fire, ParticlePreset::Smoke}) {
        GameObject* effect = s.CreateObject(preset == ParticlePreset::Fire ? "Fire" : "Smoke");
        effect->transform().SetPosition({9, preset == ParticlePreset::Fire ? 0.4f : 1.4f, 18});
        effect->AddComponent<ParticleSystem>()->preset = preset;
    }

    // The first bike in the file is ridden; the empty check above keeps front() valid.
    BikeSettings settings = bikes.front();
    GameObject* bike = BuildBike(s, settings, "Bike");
    auto* control = bike->GetComponent<BikeControl>();
    control->controlMode = BikeControlMode::Keyboard;
    control->controlActive = true;

    GameObject* camera = s.CreateObject("RideCamera");
    camera->SetTag("MainCamera");
    camera->transform().SetPosition({0, 3, -7});
    camera->AddComponent<Camera>()->backgroundColor = {0.55f, 0.75f, 0.95f, 1};
    auto* follow = camera->AddComponent<BikeCamera>();
    follow->targets.emplace_back(bike);
    // The rider is looked up by name; without a match the camera still has the bike as its target.
    if (Transform* rider = bike->transform().Find("BikerMan"))
        follow->riders.emplace_back(&rider->gameObject());

    GameObject* canvas = s.CreateObject("Canvas");
    auto* c = canvas->AddComponent<Canvas>();
    c->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    c->referenceResolution = {1280, 720};
    canvas->AddComponent<RectTransform>();
    GameObject* help = s.CreateObject("Help", &canvas->transform());
    auto* rt = help->AddComponent<RectTransform>();
    // Anchored and pivoted at the bottom centre, so the box spans 24 to 64 units above the
    // canvas's lower edge.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0};
    rt->anchoredPosition = {0, 24};
    rt->sizeDelta = {900, 40};
    auto* text = help->AddComponent<Text>();
    text->text = "Arrows ride  -  Space hand brake  -  Left Shift boost";
    text->fontSize = 24;
    text->color = Color::white();
    text->alignment = TextAnchor::MiddleCenter;
    return {};
}

} // namespace rb
