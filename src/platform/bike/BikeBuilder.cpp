#include "platform/bike/BikeBuilder.h"

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/bike/PoliceLights.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

namespace {
GameObject* Part(Scene& scene, GameObject* parent, const char* name, Vector3 at, const char* mesh = nullptr,
                 Vector3 scale = {1, 1, 1}, Color color = Color::gray()) {
    GameObject* o = scene.CreateObject(name, &parent->transform());
    o->transform().SetLocalPosition(at);
    if (mesh) {
        o->transform().SetLocalScale(scale);
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = mesh;
        r->material.color = color;
    }
    return o;
}
} // namespace

GameObject* BuildBike(Scene& scene, const BikeSettings& settings, const std::string& name,
                      Transform* parent) {
    GameObject* root = scene.CreateObject(name, parent);
    root->SetTag("Player");
    auto* body = root->AddComponent<Rigidbody>();
    body->centerOfMass = {0, 0.5f, 0};
    body->angularDrag = 0.1f;
    // One collider on the tagged object, clear of the ground: the wheels are rays.
    auto* box = root->AddComponent<BoxCollider>();
    box->size = {0.4f, 0.6f, 1.7f};
    box->center = {0, 0.6f, 0};
    auto* control = root->AddComponent<BikeControl>();
    root->AddComponent<BikeAnimation>();
    ApplyBikeSettings(settings, *control, *body);
    BikeSetting& s = control->bikeSetting;

    Part(scene, root, "Frame", {0, 0.62f, 0}, "box", {0.3f, 0.35f, 1.4f}, Color::red());
    for (int i = 0; i < 2; ++i) {
        const float z = (i == 0 ? 0.5f : -0.5f) * s.wheelBase;
        GameObject* wheel = Part(scene, root, i == 0 ? "FrontWheel" : "RearWheel", {0, s.wheelRadius, z});
        GameObject* tyre = Part(scene, wheel, "Tyre", {}, "cylinder",
                                {2 * s.wheelRadius, 0.12f, 2 * s.wheelRadius}, Color::black());
        tyre->transform().SetLocalEulerAngles({0, 0, 90});
        (i == 0 ? s.frontWheel : s.rearWheel) = wheel;
    }
    GameObject* rider =
        Part(scene, root, "BikerMan", {0, 1.05f, -0.15f}, "capsule", {1.0f, 1.1f, 1.0f}, Color::blue());
    s.bikerMan = rider;

    GameObject* behind = Part(scene, root, "CameraView1", {0, 2.4f, -5.0f});
    behind->transform().SetLocalEulerAngles({15, 0, 0});
    GameObject* beside = Part(scene, root, "CameraView2", {4.0f, 1.4f, 0.5f});
    beside->transform().SetLocalEulerAngles({8, -90, 0});
    // Far out to the side and a little ahead, so a jump stays in view from take-off to landing.
    GameObject* jump = Part(scene, root, "CameraView3", {14.0f, 4.0f, 8.0f});
    jump->transform().SetLocalRotation(Quaternion::LookRotation(Vector3(-14.0f, -3.0f, -2.0f)));
    s.cameraSwitchView = {behind, beside, jump};

    if (settings.policeLights) {
        auto* lights = root->AddComponent<PoliceLights>();
        GameObject* bar = Part(scene, root, "LightBar", {0, 1.0f, -0.6f});
        const Color colors[2] = {Color::red(), Color::blue()};
        for (int i = 0; i < 2; ++i) {
            GameObject* lamp = Part(scene, bar, i == 0 ? "RedLight" : "BlueLight",
                                    {i == 0 ? -0.12f : 0.12f, 0, 0}, "box", {0.15f, 0.08f, 0.08f}, colors[i]);
            auto* light = lamp->AddComponent<Light>();
            light->type = LightType::Point;
            light->color = colors[i];
            light->range = 6.0f;
            lamp->SetActive(false);
            lights->lights.push_back(lamp);
        }
        auto* siren = root->AddComponent<AudioSource>();
        siren->clip = "siren";
        siren->loop = true;
        siren->SetEnabled(false);
        lights->siren = siren;
    }
    return root;
}

} // namespace rb
