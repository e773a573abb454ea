#pragma once
// Registration of the course folder: Pointer, Pointer1 (hazard contacts), coinRoutaion and the
// course route the generator leaves for the autopilot.
namespace rb {
class TypeRegistry;
void RegisterCourseTypes(TypeRegistry& registry);
} // namespace rb
