#include "platform/physics/PhysicsWorld.h"

namespace rb {
namespace {
PhysicsWorld* g_current = nullptr;
}
PhysicsWorld::PhysicsWorld() { g_current = this; }
PhysicsWorld::~PhysicsWorld() {
    if (g_current == this) g_current = nullptr;
}
PhysicsWorld* PhysicsWorld::Current() { return g_current; }
} // namespace rb
