/*
 * Fills the registry with the component base and two component types, under the names by which
 * their operations and fields are found.
 */
#include "platform/core/CoreTypes.h"

#include "platform/core/Animator.h"
#include "platform/core/ObjectSwitch.h"
#include "platform/core/Reflect.h"

namespace rb {

void RegisterCoreTypes(TypeRegistry& r) {
    r.ComponentBase();
    reflect::Component<ObjectSwitch>(r, "ObjectSwitch")
        .Op("Show", &ObjectSwitch::Show)
        .Op("Hide", &ObjectSwitch::Hide)
        .Op("SetActive", &ObjectSwitch::SetActive);
    // Only the settings are registered; the start pose and elapsed time remain private runtime
    // state.
    reflect::Component<Animator>(r, "Animator")
        .Field("offset", &Animator::offset)
        .Field("turn", &Animator::turn)
        .Field("duration", &Animator::duration)
        .Field("loop", &Animator::loop)
        .Field("pingPong", &Animator::pingPong);
}

} // namespace rb
