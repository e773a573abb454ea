#include "obstacles/WorldAxisSpin.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void WorldAxisSpin::Update() {
    transform().Rotate(axis_, rate_ * Time::deltaTime, Space::World);
}

} // namespace rb
