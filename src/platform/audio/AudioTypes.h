#pragma once
namespace rb {
class TypeRegistry;
// Registers AudioSource and AudioListener. Calling it again does nothing.
void RegisterAudioTypes(TypeRegistry& r);
} // namespace rb
