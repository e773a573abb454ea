#include "platform/bike/BikeTypes.h"

#include "platform/core/Reflect.h"

namespace rb {
void RegisterBikeTypes(TypeRegistry&) {}
} // namespace rb
