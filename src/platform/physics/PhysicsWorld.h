#pragma once
// The rigid-body world, stepped by the frame loop at every fixed step.
#include "platform/core/Runtime.h"

namespace rb {

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    // The live world, or nullptr (bodies made without one stay out of any simulation).
    static PhysicsWorld* Current();
};

} // namespace rb
