/*
 * Adds a fixed world-space yaw step on each Update call.
 */
#include "obstacles/RotateCar.h"

#include "platform/core/GameObject.h"

namespace rb {

void RotateCar::Update() {
    transform().Rotate(Vector3{0.0f, speed, 0.0f}, Space::World);
}

} // namespace rb
