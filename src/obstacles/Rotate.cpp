#include "obstacles/Rotate.h"

#include "obstacles/SteadyTurn.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

namespace {
SteadyTurn g_turn; // wheels of one course share a rate, so mostly one turn
} // namespace

void Rotate::Update() {
    transform().Rotate(g_turn.Euler(Vector3{0.0f, 0.0f, yAmount * 10.0f * Time::deltaTime}), Space::Self);
}

} // namespace rb
