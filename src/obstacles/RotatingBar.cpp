#include "obstacles/RotatingBar.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void RotatingBar::Update() {
    const float step = static_cast<float>(speed) * Time::deltaTime;
    transform().Rotate(
        Vector3{static_cast<float>(x) * step, static_cast<float>(y) * step, static_cast<float>(z) * step},
        Space::Self);
}

} // namespace rb
