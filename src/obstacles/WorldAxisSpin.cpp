/*
 * Turns objects about a world axis, reusing the last quaternion while rate, frame time and axis
 * repeat.
 */
#include "obstacles/WorldAxisSpin.h"

#include "obstacles/SteadyTurn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

namespace {
SteadyTurn g_turn;
} // namespace

void WorldAxisSpin::Update() {
    transform().Rotate(g_turn.AngleAxis(rate_ * Time::deltaTime, axis_), Space::World);
}

} // namespace rb
