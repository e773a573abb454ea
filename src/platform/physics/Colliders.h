#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object or above it; with
// none it is static (course pieces). Triggers report overlaps instead of pushing back. Shape
// fields are read when the collider enters the world and again whenever its transform (or an
// ancestor's) changes; sizes are in the object's local space, scaled by its lossy scale.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class Rigidbody;

namespace physics_internal {
struct ColliderState;
}

enum class ColliderShape { Box, Sphere, Capsule, Mesh };

class Collider : public Component {
public:
    // Abstract: only the shapes below are made.
    ~Collider() override = 0;

    bool isTrigger = false;
    // Offset of the shape from the object's origin, local space.
    Vector3 center{};

    ColliderShape shapeKind() const { return kind_; }
    // The body it moves with, or nullptr when static (or not in the world).
    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

    physics_internal::ColliderState& state() const { return *state_; }

protected:
    explicit Collider(ColliderShape kind);

private:
    ColliderShape kind_;
    std::unique_ptr<physics_internal::ColliderState> state_;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    Vector3 size{1, 1, 1};
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    float radius = 0.5f;
    // End to end, caps included.
    float height = 2.0f;
    // Axis of the capsule: 0 x, 1 y, 2 z.
    int direction = 1;
};

// A named triangle mesh, unit-sized like the renderer's shapes and sized by the object's scale:
// "box", "plane" (1 x 1, facing +y), "ramp" (a wedge rising from z = -0.5 to z = +0.5, bottom at
// y = -0.5), "cylinder" (diameter 1, height 1, along y), "cone". On a Rigidbody the mesh is taken
// as its convex hull. Unknown names log an error and collide as "box".
class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(ColliderShape::Mesh) {}
    std::string mesh = "box";
};

// Whether MeshCollider knows the name.
bool IsColliderMesh(const std::string& name);

} // namespace rb
