#pragma once
// Registration of the course folder: Pointer, Pointer1 (hazard contacts), coinRoutaion.
namespace rb {
class TypeRegistry;
void RegisterCourseTypes(TypeRegistry& registry);
} // namespace rb
