/*
 * Scales three integer axis rates by speed and frame time into one Euler turn in the object's own
 * space.
 */
#include "obstacles/RotatingBar.h"

#include "obstacles/SteadyTurn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

namespace {
// Shared by all bars, so differing rates replace each other's entry.
SteadyTurn g_turn;
} // namespace

void RotatingBar::Update() {
    const float step = static_cast<float>(speed) * Time::deltaTime;
    transform().Rotate(g_turn.Euler(Vector3{static_cast<float>(x) * step, static_cast<float>(y) * step,
                                            static_cast<float>(z) * step}),
                       Space::Self);
}

} // namespace rb
