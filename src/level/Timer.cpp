/*
 * Adds a clamp at zero, the time-out and the reset to the Countdown base. `over` limits the clamp
 * to one use, and Reset_Timer clears it again for the next run.
 */
#include "level/Timer.h"

#include "level/LevelController.h"
#include "level/LevelHelpers.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

// With 0.01 s left, a 0.02 s frame would give -0.01; this puts it back to 0 before it is shown.
void Timer::BeforeDisplay() {
    if (levelTimer <= 0.0f && !over) {
        over = true;
        levelTimer = 0.0f;
    }
}

void Timer::TimeOut() {
    if (manager) {
        // The reason is handed over before Gamefail starts the failure.
        manager->SayWhyFailed("Time's up");
        CallByName(*manager, "Gamefail");
    }
    SetDisplayShown(false);
    StopVehicle();
    SetEnabled(false);
    if (auto* control = GetComponent<BikeControl>()) control->SetEnabled(false);
    once = false;
}

void Timer::Reset_Timer() {
    Rewind();
    // The effect is found by position, so the third child must stay the effect.
    if (Transform* effect = transform().GetChild(2)) effect->gameObject().SetActive(false);
    once = true;
    over = false;
    // The bike goes again: the time-out's freeze ends with it (the controller leaves a freeze on).
    if (Rigidbody* body = BodyOf(gameObject())) body->constraints = RigidbodyConstraints::None;
    if (auto* control = GetComponent<BikeControl>()) control->SetEnabled(true);
}

void Timer::ResetClassValues() {
    levelTimer = 0.0f;
}

} // namespace rb
