/*
 * Forwards each call to SetActive on the game object that holds this component.
 */
#include "platform/core/ObjectSwitch.h"

#include "platform/core/GameObject.h"

namespace rb {

void ObjectSwitch::Show() {
    gameObject().SetActive(true);
}

void ObjectSwitch::Hide() {
    gameObject().SetActive(false);
}

void ObjectSwitch::SetActive(bool on) {
    gameObject().SetActive(on);
}

} // namespace rb
