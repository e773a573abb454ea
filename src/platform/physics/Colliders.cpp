/*
 * Ties a collider's presence in the physics world to its component life: enabling adds it to the
 * current world, disabling or destroying removes it from the world its state records.
 */
#include "platform/physics/Colliders.h"

#include <algorithm>
#include <array>

#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace rb {

using namespace physics_internal;

namespace {
uint64_t g_serial = 0;
}

Collider::Collider(ColliderShape kind) : kind_(kind), state_(std::make_unique<ColliderState>()) {
    state_->owner = this;
    state_->serial = ++g_serial;
}

Collider::~Collider() {
    if (state_->world) RemoveCollider(*state_->world, *this);
    const uint64_t id = state_->serial;
    // Ignored pairs are held by serial, so those naming this collider on either side are dropped
    // with it. Serials count up from 1 and are not handed out again.
    std::erase_if(IgnoredPairs(), [id](const auto& p) { return p.first == id || p.second == id; });
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) AddCollider(w->impl(), *this);
}

void Collider::OnDisable() {
    if (state_->world) RemoveCollider(*state_->world, *this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return state_->body;
}

bool IsColliderMesh(const std::string& name) {
    static constexpr std::array<std::string_view, 5> kNames = {"box", "plane", "ramp", "cylinder", "cone"};
    return std::find(kNames.begin(), kNames.end(), name) != kNames.end();
}

} // namespace rb
