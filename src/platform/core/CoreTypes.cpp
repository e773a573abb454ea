#include "platform/core/CoreTypes.h"

#include "platform/core/Reflect.h"

namespace rb {

void RegisterCoreTypes(TypeRegistry& r) {
    r.ComponentBase();
}

} // namespace rb
