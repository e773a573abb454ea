/*
 * Moves the object a little each frame, in its own space, so turning it changes its course.
 */
#include "obstacles/Move.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void Move::Update() {
    // A 0.02 s frame moves it 0.1.
    transform().Translate(Vector3::forward() * (5.0f * Time::deltaTime), Space::Self);
}

} // namespace rb
