#pragma once
// A bike on a fixture world: flat ground, and optionally a course of straight, ramp and landing.
#include <string>
#include <vector>

#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "support/World.h"

namespace rb::test {

inline std::vector<BikeSettings> ShippedBikes() {
    std::vector<BikeSettings> bikes;
    const std::string err =
        LoadBikeSettings(std::string(RIDGEBACK_CONTENT_DIR) + "/bikes/bikes.json", bikes).message();
    return err.empty() ? bikes : std::vector<BikeSettings>{};
}

inline GameObject* StaticPiece(World& w, const std::string& name, const char* mesh, Vector3 at,
                               Vector3 scale) {
    GameObject* o = w.Create(name);
    o->transform().SetPosition(at);
    o->transform().SetLocalScale(scale);
    o->AddComponent<MeshCollider>()->mesh = mesh;
    return o;
}

struct BikeRig {
    World w;
    GameObject* bike = nullptr;
    BikeControl* control = nullptr;
    Rigidbody* body = nullptr;

    explicit BikeRig(const BikeSettings& settings = BikeSettings{}) {
        // 40 m wide, from z = -50 to z = +350; the top at y = 0.
        StaticPiece(w, "Ground", "box", {0, -0.5f, 150}, {40, 1, 400});
        bike = BuildBike(w.scene(), settings, "Bike");
        control = bike->GetComponent<BikeControl>();
        body = bike->GetComponent<Rigidbody>();
    }
    float ForwardSpeed() const { return Vector3::Dot(body->velocity(), bike->transform().forward()); }
    // Cosine of the tilt from upright.
    float Uprightness() const { return Vector3::Dot(bike->transform().up(), Vector3::up()); }
};

} // namespace rb::test
