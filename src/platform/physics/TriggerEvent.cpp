/*
 * Runs the bindings on a tagged entry, marking fired_ first so nested entries respect once.
 */
#include "platform/physics/TriggerEvent.h"

#include "platform/core/GameObject.h"

namespace rb {

void TriggerEvent::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag(tag) || (once && fired_)) return;
    fired_ = true;
    for (const Binding& b : onEnter)
        b.Invoke();
}

} // namespace rb
