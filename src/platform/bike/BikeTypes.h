#pragma once
namespace rb {
class TypeRegistry;
// BikeControl, BikeCamera, PoliceLights, BikeAnimation and their settings. Once per process.
void RegisterBikeTypes(TypeRegistry& r);
} // namespace rb
