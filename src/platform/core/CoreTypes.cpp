#include "platform/core/CoreTypes.h"

#include "platform/core/ObjectSwitch.h"
#include "platform/core/Reflect.h"

namespace rb {

void RegisterCoreTypes(TypeRegistry& r) {
    r.ComponentBase();
    reflect::Component<ObjectSwitch>(r, "ObjectSwitch")
        .Op("Show", &ObjectSwitch::Show)
        .Op("Hide", &ObjectSwitch::Hide)
        .Op("SetActive", &ObjectSwitch::SetActive);
}

} // namespace rb
