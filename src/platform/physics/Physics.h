#pragma once
// What scripts reach of the rigid-body world besides the components: force modes, motion
// constraints, ray casts and collision ignoring. Bullet stays behind this header.
//
// Layers are the object's layer (0..31); a layer mask has bit (1 << layer) set for each layer it
// takes in. Layer 2 is "Ignore Raycast", as in the usual editor: the default ray cast skips it.
#include <cstdint>

#include "platform/core/Math.h"

namespace rb {

class Collider;
class GameObject;
class Rigidbody;

enum class ForceMode {
    Force,          // newtons, spread over the physics step
    Acceleration,   // m/s², spread over the step, whatever the mass
    Impulse,        // newton-seconds, at once
    VelocityChange, // m/s, at once, whatever the mass
};

// Axes the body may not move along or turn about (world axes). Combine with |.
enum class RigidbodyConstraints : int {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = (1 << 1) | (1 << 2) | (1 << 3),
    FreezeRotation = (1 << 4) | (1 << 5) | (1 << 6),
    FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<int>(a) & static_cast<int>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (static_cast<int>(set) & static_cast<int>(flags)) != 0;
}

enum class QueryTriggerInteraction { Ignore, Collide };

struct RaycastHit {
    float distance = 0; // metres from the ray's origin
    Vector3 point{};    // world
    Vector3 normal{};   // world, unit, facing the ray
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr;   // the body the collider belongs to, if any
    GameObject* gameObject = nullptr; // the collider's object
};

class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int AllLayers = ~0;
    static constexpr int DefaultRaycastLayers = ~(1 << IgnoreRaycastLayer);

    // World gravity in m/s²; read at every physics step.
    static inline Vector3 gravity{0, -9.81f, 0};

    // The nearest collider on a layer of layerMask that the ray from origin along direction
    // (any length; normalised here) meets within maxDistance metres. Triggers are skipped unless
    // asked for. An empty mask never hits. False, with hit untouched, when nothing is hit or no
    // physics world is live.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance, int layerMask, RaycastHit& hit,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit,
                        float maxDistance = Mathf::Infinity, int layerMask = DefaultRaycastLayers) {
        return Raycast(origin, direction, maxDistance, layerMask, hit);
    }
    // Whether anything is hit, without the details.
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Mathf::Infinity,
                        int layerMask = DefaultRaycastLayers) {
        RaycastHit h;
        return Raycast(origin, direction, maxDistance, layerMask, h);
    }

    // Raycast with triggers skipped, for a short ray cast every frame (a camera's line of sight):
    // only the solid pieces the broadphase holds in the ray's box are tested, which finds the
    // same nearest hit for less than a walk through the whole world. The colliders of `ignore`
    // (the body the camera watches, say) are passed through.
    static bool RaycastSolids(Vector3 origin, Vector3 direction, float maxDistance, int layerMask,
                              RaycastHit& hit, const Rigidbody* ignore = nullptr);

    // Stops (or restarts) contacts and trigger reports between two colliders. Kept for as long as
    // both exist; takes effect from the next physics step.
    static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
};

} // namespace rb
