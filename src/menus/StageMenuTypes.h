#pragma once

namespace rb {

class TypeRegistry;

// The splash, the first-run overlays, the stage menu, its level select and loading bars.
void RegisterStageMenuTypes(TypeRegistry& registry);

} // namespace rb
