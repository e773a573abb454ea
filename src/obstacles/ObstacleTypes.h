#pragma once
// Registration of the obstacle motion scripts and the garage turntable.
namespace rb {
class TypeRegistry;
void RegisterObstacleTypes(TypeRegistry& registry);
} // namespace rb
