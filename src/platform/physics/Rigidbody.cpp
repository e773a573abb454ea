/*
 * Fronts a Bullet body for scripts: reads come from the live body while it is in the world, and
 * from the transform or the stored velocities otherwise. Forces, torques and moves only gather in
 * the shared BodyState until a physics step takes them, while velocity changes also reach a live,
 * non-kinematic body at once. Enabling joins the current world and disabling leaves the joined
 * one.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace rb {

using namespace physics_internal;

Rigidbody::Rigidbody() : state_(std::make_unique<BodyState>()) {
    state_->owner = this;
}

Rigidbody::~Rigidbody() {
    // Leaves the world it joined, which need not be the current one, so no pointer to a destroyed
    // body stays listed.
    if (state_->world) RemoveBody(*state_->world, *this);
}

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) AddBody(w->impl(), *this);
}

void Rigidbody::OnDisable() {
    if (state_->world) RemoveBody(*state_->world, *this);
}

bool Rigidbody::inWorld() const {
    return state_->inWorld;
}

Vector3 Rigidbody::velocity() const {
    return FromBt(state_->inWorld ? state_->body->getLinearVelocity() : state_->velocity);
}

void Rigidbody::SetVelocity(Vector3 v) {
    state_->velocity = ToBt(v);
    // The linear factor is a multiplier per axis, so a factor of 0 keeps that axis still whatever
    // v asks.
    if (state_->inWorld && !isKinematic)
        state_->body->setLinearVelocity(ToBt(v) * state_->body->getLinearFactor());
}

Vector3 Rigidbody::angularVelocity() const {
    return FromBt(state_->inWorld ? state_->body->getAngularVelocity() : state_->angularVelocity);
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    state_->angularVelocity = ToBt(w);
    if (state_->inWorld && !isKinematic)
        state_->body->setAngularVelocity(ToBt(w) * state_->body->getAngularFactor());
}

Vector3 Rigidbody::position() const {
    if (!state_->inWorld) return transform().position();
    const btTransform& f = state_->body->getWorldTransform();
    const Vector3 com = Vector3::Scale(centerOfMass, transform().lossyScale());
    // Bullet's origin is the centre of mass, so the scaled and turned offset comes off: unrotated,
    // with centre (0, -0.5, 0), scale 2 and Bullet origin y = 3, the object is at y = 4.
    return FromBt(f.getOrigin() - f.getBasis() * ToBt(com));
}

Quaternion Rigidbody::rotation() const {
    if (!state_->inWorld) return transform().rotation();
    return FromBt(state_->body->getWorldTransform().getRotation());
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (!state_->inWorld) return transform().TransformPoint(centerOfMass);
    return FromBt(state_->body->getWorldTransform().getOrigin());
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    return velocity() + Vector3::Cross(angularVelocity(), worldPoint - worldCenterOfMass());
}

namespace {
// World inertia times a vector (for the mass-independent torque modes).
btVector3 InertiaTimes(const BodyState& s, const btVector3& v) {
    if (!s.body) return v;
    const btVector3 inv = s.body->getInvInertiaDiagLocal();
    const btMatrix3x3& r = s.body->getWorldTransform().getBasis();
    btVector3 local = v * r; // r^T v
    // A zero inverse marks an axis that cannot turn; it yields 0 instead of a division by zero.
    // With inverse 0.5, a local 3 becomes 6.
    local = btVector3(inv.x() > 0 ? local.x() / inv.x() : 0, inv.y() > 0 ? local.y() / inv.y() : 0,
                      inv.z() > 0 ? local.z() / inv.z() : 0);
    return r * local;
}
} // namespace

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    const btVector3 f = ToBt(force);
    switch (mode) {
    case ForceMode::Force:
        state_->force += f;
        break;
    case ForceMode::Acceleration:
        // Mass is read at the call, so changing it before the step does not rescale what is
        // queued.
        state_->force += f * mass;
        break;
    case ForceMode::Impulse:
        state_->impulse += f;
        break;
    case ForceMode::VelocityChange:
        state_->impulse += f * mass;
        break;
    }
}

void Rigidbody::AddRelativeForce(Vector3 localForce, ForceMode mode) {
    AddForce(rotation() * localForce, mode);
}

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    const btVector3 t = ToBt(torque);
    switch (mode) {
    case ForceMode::Force:
        state_->torque += t;
        break;
    case ForceMode::Acceleration:
        state_->torque += InertiaTimes(*state_, t);
        break;
    case ForceMode::Impulse:
        state_->angularImpulse += t;
        break;
    case ForceMode::VelocityChange:
        state_->angularImpulse += InertiaTimes(*state_, t);
        break;
    }
}

void Rigidbody::AddRelativeTorque(Vector3 localTorque, ForceMode mode) {
    AddTorque(rotation() * localTorque, mode);
}

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 worldPoint, ForceMode mode) {
    AddForce(force, mode);
    const Vector3 arm = worldPoint - worldCenterOfMass();
    Vector3 f = force;
    // AddForce scales by mass itself, but the torque needs the real force: mass 2, acceleration 3
    // and a perpendicular arm of 1 m give 6. It is queued as Force or Impulse, since the other
    // modes would multiply it by the inertia.
    if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) f = f * mass;
    const ForceMode torqueMode = (mode == ForceMode::Impulse || mode == ForceMode::VelocityChange)
                                     ? ForceMode::Impulse
                                     : ForceMode::Force;
    AddTorque(Vector3::Cross(arm, f), torqueMode);
}

void Rigidbody::MovePosition(Vector3 worldPosition) {
    // A later call before the step replaces the target, whereas forces add up.
    state_->hasMovePosition = true;
    state_->movePosition = worldPosition;
}

void Rigidbody::MoveRotation(Quaternion worldRotation) {
    state_->hasMoveRotation = true;
    state_->moveRotation = worldRotation;
}

} // namespace rb
