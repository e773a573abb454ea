#pragma once
// A body moved by the physics world. Its colliders are the colliders on its object and on child
// objects that have no Rigidbody of their own. Its pose is the object's Transform: a script that
// moves the transform moves the body at the next physics step, and after each step a dynamic body
// writes its pose back to the transform.
//
// The plain fields are read at every physics step, so scripts set them as they please:
//   body->isKinematic = true;                               // stops where it is
//   body->constraints = RigidbodyConstraints::FreezeAll;     // no motion at all
//   body->drag = 0.8f;                                      // v *= 1 / (1 + drag * dt) per step
#include <memory>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/physics/Physics.h"

namespace rb {

namespace physics_internal {
struct BodyState;
}

class Rigidbody : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    // Kilograms (at least 1e-4).
    float mass = 1.0f;
    // Linear and angular drag, per second: each step the velocity is divided by 1 + drag * dt.
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Moved only by its transform and MovePosition / MoveRotation; pushes dynamic bodies aside and
    // still meets triggers. Switching it on stops the body where it is.
    bool isKinematic = false;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    // The point the body turns about, in the object's local space (metres); the object's origin
    // by default.
    Vector3 centerOfMass{};

    // World values, metres and m/s; angular velocity in radians per second about world axes.
    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;
    void SetAngularVelocity(Vector3 w);
    Vector3 position() const;
    Quaternion rotation() const;
    // The centre of mass in world space.
    Vector3 worldCenterOfMass() const;
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    // Applied at the next physics step (continuous modes over that step's duration).
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 localForce, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 localTorque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode = ForceMode::Force);
    // Puts the body there at the next step (a kinematic body moves there, pushing others; a
    // dynamic one is placed there keeping its velocity).
    void MovePosition(Vector3 worldPosition);
    void MoveRotation(Quaternion worldRotation);

    // Whether the body is in the simulation now (its object active, a physics world live).
    bool inWorld() const;

    void OnEnable() override;
    void OnDisable() override;

    physics_internal::BodyState& state() const { return *state_; }

private:
    std::unique_ptr<physics_internal::BodyState> state_;
};

} // namespace rb
