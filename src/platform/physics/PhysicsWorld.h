#pragma once
// The rigid-body world, stepped by the frame loop at every fixed step (0.02 s of scaled time, so
// nothing steps while the time scale is 0). Bullet inside; nothing of it shows here.
//
// One step, in this order:
//   1. bodies and colliders enabled or disabled since the last step join or leave the world
//   2. objects whose transform (or an ancestor's) changed since the last step are moved there;
//      static pieces whose transforms did not change cost nothing
//   3. forces, impulses, drag, gravity and constraints of dynamic bodies
//   4. the Bullet step
//   5. dynamic bodies write their pose back to their transforms
//   6. contacts and trigger overlaps are collected, compared with the last step's, and only then
//      the callbacks run (the world is locked meanwhile: bodies enabled, disabled or destroyed by
//      a callback join or leave at the next step)
//
// Callbacks go to every component of both objects of a pair (the collider's object and, if
// another, its body's object) while that object is active: OnCollisionEnter once per start of a
// contact, OnTriggerEnter once per entry, OnTriggerStay once per step while inside, OnTriggerExit
// on leaving, and also when the other collider is disabled, deactivated or destroyed while inside.
// Trigger pairs need a body on at least one side; two triggers never report each other.
//
// Determinism: the same inputs give the same trajectory step for step in one build. No wall
// clock; callbacks go in the order of the colliders' creation.
#include <cstddef>
#include <memory>

#include "platform/core/Runtime.h"

namespace rb {

namespace physics_internal {
struct WorldImpl;
}

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The live world, or nullptr (bodies made without one stay out of any simulation).
    static PhysicsWorld* Current();

    void FixedStep(float dt) override;

    // Physics steps taken so far.
    uint64_t stepCount() const;
    // Objects in the Bullet world now (bodies, static pieces, trigger volumes).
    std::size_t objectCount() const;

    physics_internal::WorldImpl& impl() { return *impl_; }

private:
    std::unique_ptr<physics_internal::WorldImpl> impl_;
};

// A plain Bullet world with Bullet's default settings, holding copies of the objects of a live
// world (same shapes, poses and masses). Benchmarks step it beside the live world to show what
// the wrapper costs.
class BareBulletWorld {
public:
    explicit BareBulletWorld(PhysicsWorld& copyOf);
    ~BareBulletWorld();
    void Step(float dt);
    std::size_t objectCount() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rb
