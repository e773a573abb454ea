#include "platform/render/Camera.h"

#include <algorithm>

#include "platform/core/GameObject.h"

namespace rb {

Camera* Camera::main() {
    for (Camera* c : enabled_)
        if (c->CompareTag("MainCamera")) return c;
    return nullptr;
}

Camera::~Camera() {
    std::erase(enabled_, this);
}

void Camera::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void Camera::OnDisable() {
    std::erase(enabled_, this);
}

} // namespace rb
