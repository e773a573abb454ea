#pragma once
namespace rb {
class TypeRegistry;
// Rigidbody, the colliders and their enums, for scene files and the runner. Once per process.
void RegisterPhysicsTypes(TypeRegistry& r);
} // namespace rb
