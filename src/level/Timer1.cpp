/*
 * Registers the first timer to start as the shared instance, and supplies the time-out and reset
 * that Countdown leaves to its subclass.
 */
#include "level/Timer1.h"

#include "level/Gamemanager1.h"
#include "level/LevelHelpers.h"
#include "platform/core/GameObject.h"
#include "ride/InputControls.h"

namespace rb {

void Timer1::Start() {
    // Later starters leave the entry alone, so `instance` stays the first one until
    // ResetClassValues empties it.
    if (!instance) instance = this;
    Countdown::Start();
}

void Timer1::TimeOut() {
    // Any overshoot below zero is dropped from the shared value.
    levelTimer = 0.0f;
    StopVehicle();
    if (explosion) explosion->SetActive(true);
    // By name, as the scene's controller answers it (the failure sequence starts now).
    if (manager) {
        manager->SayWhyFailed("Time's up");
        CallByName(*manager, "Gamefail");
    }
    SetDisplayShown(false);
    if (input) input->BikeAccelFwdStop();
    SetEnabled(false);
    once = false;
}

void Timer1::Reset_Timer() {
    Rewind();
    if (explosion) explosion->SetActive(false);
    once = true;
    over = false;
}

void Timer1::ResetClassValues() {
    levelTimer = 0.0f;
    instance.reset();
}

} // namespace rb
