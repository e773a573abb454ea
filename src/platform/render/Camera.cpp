/*
 * Keeps enabled cameras in a shared list that main() searches by tag.
 */
#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace rb {

Camera* Camera::main() {
    for (Camera* c : enabled_.items())
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera::~Camera() {
    // Leaves no dangling pointer in the static list.
    enabled_.Remove(this);
}
void Camera::OnEnable() {
    enabled_.Add(this);
}
void Camera::OnDisable() {
    enabled_.Remove(this);
}

} // namespace rb
