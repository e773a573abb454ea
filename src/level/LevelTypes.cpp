#include "level/LevelController.h"

namespace rb {
void RegisterLevelTypes(TypeRegistry&) {}
} // namespace rb
