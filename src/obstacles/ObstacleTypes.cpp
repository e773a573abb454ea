#include "obstacles/ObstacleTypes.h"

namespace rb {
void RegisterObstacleTypes(TypeRegistry&) {}
} // namespace rb
