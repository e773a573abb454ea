#pragma once
namespace rb {
class TypeRegistry;
// Registers MeshRenderer, Material, Camera, Light and LightType. Calling it again does nothing.
void RegisterRenderTypes(TypeRegistry& r);
} // namespace rb
