#pragma once
namespace rb {
class TypeRegistry;
// Registers the runtime's own component base ("Component", with its "enabled" field) and the
// core structs scene files use. Called once per process from app/.
void RegisterCoreTypes(TypeRegistry& r);
} // namespace rb
