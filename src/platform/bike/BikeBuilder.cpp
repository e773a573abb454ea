#include "platform/bike/BikeBuilder.h"

#include <cassert>
#include <nlohmann/json.hpp>

#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneLoader.h"

namespace rb {

namespace {

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Rgba(const Color& c) {
    return Json::array({c.r, c.g, c.b, c.a});
}

// A child entry; with a mesh it is drawn (no collider: the bike's one box is on the root).
Json Part(const char* name, Json at, const char* mesh = nullptr, Json scale = Vec(1, 1, 1),
          Color color = Color::gray()) {
    Json o = {{"name", name}, {"position", std::move(at)}};
    if (mesh) {
        o["scale"] = std::move(scale);
        o["components"] =
            Json::array({{{"type", "MeshRenderer"},
                          {"fields", {{"mesh", mesh}, {"material", {{"color", Rgba(color)}}}}}}});
    }
    return o;
}

} // namespace

Json BikeEntry(const BikeSettings& settings, const std::string& name) {
    const BikeSetting defaults;
    const float wheelBase = defaults.wheelBase;
    const float wheelRadius = defaults.wheelRadius;

    const bool model = !settings.model.empty();
    // A model's parts by name ("racer/fork"); the plain look otherwise.
    auto mesh = [&](const char* part) { return settings.model + "/" + part; };
    const Color paint{settings.paint[0], settings.paint[1], settings.paint[2], 1};
    const Vector3 seat{settings.seat[0], settings.seat[1], settings.seat[2]};

    Json children = Json::array();
    if (settings.truck) {
        // A pickup: cab in front, load box behind, four tyres at the corners. The controller's two
        // wheel rays stay on the centre line under it.
        const float w = settings.width;
        children.push_back(Part("Frame", Vec(0, 0.75f, 0), "box", Vec(w, 0.5f, 2.6f), paint));
        children.push_back(Part("Cab", Vec(0, 1.35f, 0.45f), "box", Vec(w * 0.92f, 0.75f, 1.1f), paint));
        children.push_back(Part("Windscreen", Vec(0, 1.4f, 1.01f), "box", Vec(w * 0.8f, 0.5f, 0.02f),
                                Color{0.2f, 0.3f, 0.4f, 1}));
        children.push_back(
            Part("LoadBox", Vec(0, 1.1f, -0.75f), "box", Vec(w * 0.95f, 0.25f, 1.0f), Color::gray()));
        for (int i = 0; i < 4; ++i) {
            Json tyre = Part(
                i < 2 ? "FrontTyre" : "RearTyre",
                Vec((i % 2 ? 0.5f : -0.5f) * (w - 0.1f), wheelRadius, (i < 2 ? 0.5f : -0.5f) * wheelBase),
                "cylinder", Vec(2 * wheelRadius, 0.3f, 2 * wheelRadius), Color::black());
            tyre["rotation"] = Vec(0, 0, 90);
            children.push_back(std::move(tyre));
        }
    } else if (model)
        children.push_back(Part("Frame", Vec(0, 0, 0), mesh("body").c_str(), Vec(1, 1, 1), paint));
    else
        children.push_back(Part("Frame", Vec(0, 0.62f, 0), "box", Vec(0.3f, 0.35f, 1.4f), paint));
    for (int i = 0; i < 2; ++i) {
        Json wheel = Part(i == 0 ? "FrontWheel" : "RearWheel",
                          Vec(0, wheelRadius, (i == 0 ? 0.5f : -0.5f) * wheelBase));
        if (settings.truck) {
            children.push_back(std::move(wheel));
            continue;
        }
        Json tyre = model ? Part("Tyre", Vec(0, 0, 0), mesh(i == 0 ? "wheel_front" : "wheel_rear").c_str(),
                                 Vec(1, 1, 1), Color::white())
                          : Part("Tyre", Vec(0, 0, 0), "cylinder",
                                 Vec(2 * wheelRadius, 0.12f, 2 * wheelRadius), Color::black());
        if (!model) tyre["rotation"] = Vec(0, 0, 90);
        wheel["children"] = Json::array({std::move(tyre)});
        children.push_back(std::move(wheel));
    }
    if (model) {
        // Steered with the front wheel and sprung with it: legs, bars, lamp, fender.
        children.push_back(
            Part("Fork", Vec(0, wheelRadius, 0.5f * wheelBase), mesh("fork").c_str(), Vec(1, 1, 1), paint));
        // The rider, at the hips: the legs reach the pegs, the upper body leans and tucks, both
        // turned about the hips on their own (the legs also stretch when the rider stands).
        Json rider = Part("BikerMan", Vec(seat.x, seat.y, seat.z));
        rider["children"] = Json::array(
            {Part("Legs", Vec(0, 0, 0), mesh("rider_legs").c_str(), Vec(1, 1, 1), Color::white()),
             Part("Upper", Vec(0, 0, 0), mesh("rider_upper").c_str(), Vec(1, 1, 1), Color::white())});
        children.push_back(std::move(rider));
    } else if (settings.truck) {
        // The driver, in the cab.
        children.push_back(
            Part("BikerMan", Vec(0, 1.3f, 0.4f), "capsule", Vec(0.7f, 0.6f, 0.7f), Color::blue()));
    } else {
        children.push_back(
            Part("BikerMan", Vec(0, 1.05f, -0.15f), "capsule", Vec(1.0f, 1.1f, 1.0f), Color::blue()));
    }
    Json behind = Part("CameraView1", Vec(0, 2.4f, -5.0f));
    behind["rotation"] = Vec(15, 0, 0);
    Json beside = Part("CameraView2", Vec(4.0f, 1.4f, 0.5f));
    beside["rotation"] = Vec(8, -90, 0);
    // Far out to the side and a little ahead, so a jump stays in view from take-off to landing.
    Json jump = Part("CameraView3", Vec(14.0f, 4.0f, 8.0f));
    const Vector3 look = Quaternion::LookRotation(Vector3(-14.0f, -3.0f, -2.0f)).eulerAngles();
    jump["rotation"] = Vec(look.x, look.y, look.z);
    children.push_back(std::move(behind));
    children.push_back(std::move(beside));
    children.push_back(std::move(jump));

    Json components = Json::array();
    components.push_back(
        {{"type", "Rigidbody"},
         {"fields", {{"mass", settings.mass}, {"angularDrag", 0.1f}, {"centerOfMass", Vec(0, 0.5f, 0)}}}});
    // One collider on the tagged object, clear of the ground: the wheels are rays.
    components.push_back(
        {{"type", "BoxCollider"},
         {"fields",
          {{"size", settings.truck ? Vec(settings.width, 1.0f, 2.7f) : Vec(settings.width, 0.6f, 1.7f)},
           {"center", settings.truck ? Vec(0, 1.0f, 0) : Vec(0, 0.6f, 0)}}}});
    components.push_back({{"type", "BikeControl"},
                          {"fields",
                           {{"bikeSetting",
                             {{"bikerMan", "BikerMan"},
                              {"cameraSwitchView", {"CameraView1", "CameraView2", "CameraView3"}},
                              {"frontWheel", "FrontWheel"},
                              {"rearWheel", "RearWheel"},
                              {"maxSpeed", settings.topSpeed},
                              {"acceleration", settings.acceleration},
                              {"boostAcceleration", settings.boost}}}}}});
    if (model) components.back()["fields"]["bikeSetting"]["fork"] = "Fork";
    components.push_back({{"type", "BikeAnimation"}});
    if (model) {
        // A blue flame out of the tail while boosting, pointing back (the emitter's up turned to
        // -z), glowing brighter than the sun lights anything: short-lived and dense, so that at
        // speed it stays a tongue of flame rather than a trail of dots; a tan haze of dust off the rear tyre.
        Json flame = Part("NitroFlame", Vec(0.14f, 0.45f, -1.0f));
        flame["rotation"] = Vec(-90, 0, 0);
        flame["active"] = false;
        flame["components"] = Json::array({{{"type", "ParticleSystem"},
                                            {"fields",
                                             {{"preset", "Custom"},
                                              {"loop", true},
                                              {"burstCount", 0},
                                              {"emissionRate", 240},
                                              {"maxParticles", 48},
                                              {"startLifetime", 0.09f},
                                              {"startSpeed", 5.0f},
                                              {"startSize", 0.3f},
                                              {"endSize", 0.05f},
                                              {"coneAngle", 7},
                                              {"radius", 0.04f},
                                              {"startColor", Json::array({0.35f, 0.75f, 2.4f, 1})},
                                              {"endColor", Json::array({1.6f, 0.5f, 0.9f, 0})},
                                              {"blend", "Additive"},
                                              {"noise", 0.4f},
                                              {"stretch", 0.05f}}}}});
        children.push_back(std::move(flame));
        Json dust = Part("Dust", Vec(0, 0.08f, -0.85f));
        dust["rotation"] = Vec(-45, 0, 0);
        dust["active"] = false;
        dust["components"] = Json::array({{{"type", "ParticleSystem"},
                                           {"fields",
                                            {{"preset", "Custom"},
                                             {"loop", true},
                                             {"burstCount", 0},
                                             {"emissionRate", 18},
                                             {"maxParticles", 24},
                                             {"startLifetime", 0.9f},
                                             {"startSpeed", 1.2f},
                                             {"startSize", 0.25f},
                                             {"endSize", 0.9f},
                                             {"coneAngle", 40},
                                             {"radius", 0.1f},
                                             {"gravityModifier", -0.05f},
                                             {"startColor", Json::array({0.66f, 0.6f, 0.52f, 0.5f})},
                                             {"endColor", Json::array({0.78f, 0.74f, 0.68f, 0})},
                                             {"blend", "Alpha"}}}}});
        children.push_back(std::move(dust));
        components.back()["fields"] = {{"nitroFlame", "NitroFlame"}, {"dust", "Dust"}};
        // Where the boots and gloves are, from the hips, for the rider to keep them there.
        auto fromSeat = [&](const float(&p)[3]) {
            const bool known = p[0] != 0 || p[1] != 0 || p[2] != 0;
            return known ? Vec(p[0] - seat.x, p[1] - seat.y, p[2] - seat.z) : Vec(0, 0, 0);
        };
        components.back()["fields"]["feet"] = fromSeat(settings.pegs);
        components.back()["fields"]["hands"] = fromSeat(settings.grips);
    }
    // Its sounds, each a source on a child of its own.
    auto sound = [&](const char* name, const char* clip, bool loop, bool play) {
        Json o = Part(name, Vec(0, 0.5f, 0));
        o["components"] = Json::array(
            {{{"type", "AudioSource"}, {"fields", {{"clip", clip}, {"loop", loop}, {"playOnAwake", play}}}}});
        children.push_back(std::move(o));
    };
    sound("EngineVoice", "engine", true, true);
    sound("SkidVoice", "skid", true, false);
    sound("LandingVoice", "land", false, false);
    components.push_back(
        {{"type", "EngineSound"},
         {"fields", {{"engine", "EngineVoice"}, {"skid", "SkidVoice"}, {"landing", "LandingVoice"}}}});

    if (settings.policeLights) {
        // On the tail box of the patrol model, behind the rider's back.
        Json bar = Part("LightBar", model ? Vec(0, 0.95f, -0.92f) : Vec(0, 1.0f, -0.6f));
        const Color colors[2] = {Color::red(), Color::blue()};
        Json lamps = Json::array();
        for (int i = 0; i < 2; ++i) {
            Json lamp = Part(i == 0 ? "RedLight" : "BlueLight", Vec(i == 0 ? -0.12f : 0.12f, 0, 0), "box",
                             Vec(0.15f, 0.08f, 0.08f), colors[i]);
            lamp["active"] = false;
            lamp["components"].push_back(
                {{"type", "Light"},
                 {"fields", {{"type", "Point"}, {"color", Rgba(colors[i])}, {"range", 6.0f}}}});
            lamps.push_back(std::move(lamp));
        }
        bar["children"] = std::move(lamps);
        children.push_back(std::move(bar));
        components.push_back(
            {{"type", "AudioSource"}, {"enabled", false}, {"fields", {{"clip", "siren"}, {"loop", true}}}});
        components.push_back(
            {{"type", "PoliceLights"},
             {"fields", {{"lights", {"LightBar/RedLight", "LightBar/BlueLight"}}, {"siren", "."}}}});
    }
    return {{"name", name},
            {"tag", "Player"},
            {"components", std::move(components)},
            {"children", std::move(children)}};
}

GameObject* BuildBike(Scene& scene, const BikeSettings& settings, const std::string& name,
                      Transform* parent) {
    const Status made =
        SceneLoader::Instantiate(Json::array({BikeEntry(settings, name)}), "bike " + name, scene, parent);
    // The entry is ours and every type it names is the runtime's: an error is a programming error.
    if (!made) Debug::LogError(made.message());
    assert(made && "the bike entry must load");
    if (parent) return &parent->GetChild(parent->childCount() - 1)->gameObject();
    return scene.rootObjects().back();
}

} // namespace rb
