#include "ride/InputControls.h"

namespace rb {
void RegisterRideTypes(TypeRegistry&) {}
} // namespace rb
