#include "obstacles/Rotate.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void Rotate::Update() {
    transform().Rotate(Vector3{0.0f, 0.0f, yAmount * 10.0f * Time::deltaTime}, Space::Self);
}

} // namespace rb
