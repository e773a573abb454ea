#include "platform/physics/PhysicsTypes.h"

#include "platform/core/Reflect.h"

namespace rb {
void RegisterPhysicsTypes(TypeRegistry&) {}
} // namespace rb
