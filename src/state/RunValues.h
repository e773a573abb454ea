#pragma once
// Class-wide values that live for one run of the application: they survive scene loads, are
// never stored, and start empty / false / 0 when the application starts. Each is a static
// member of its owning script, which registers a function putting its values back to that
// start state; the app calls ResetRunValues() when it simulates an application restart.
//
// The values, by owner (each owner's script defines and resets its own):
//   - Gamemanager::isBackHome, Gamemanager1::isBackHome (level controllers): set by Next; the
//     main menu reads and clears it and opens that mode's level list.
//   - checkpointEnter::checkpointTriger (checkpoints): a checkpoint was passed in this level;
//     cleared at level start, read by revive.
//   - Timer::levelTimer, Timer1::levelTimer (countdown timers): remaining seconds of the Water
//     level; time pickups add to Timer1's.
//   - Gamemanager::instance, Gamemanager1::instance, Timer1::instance, manMenueManager::instance,
//     AdController::Instance: the live controller of that kind, filled at its start when empty.
//   - Gamemanager::isRevive, Gamemanager1::isRevive, Gamemanager::isdoublereward (rewards):
//     pending-reward flags raised before a rewarded video; nothing reads them.
//   - GarageManager::paints (garage): the paint each vehicle was given in the garage; the
//     garage and the level's vehicle spawn put it on the vehicle's body.
//   - AvatarSelection::fte, FTL::FL, manMenueManager::ft, manMenueManager::isCash, Pointer1::count,
//     remoteConfigScript::RectValueResult, remoteConfigScript::SecondBannerValueResult: defined by
//     their owners.

namespace rb {

using RunValueReset = void (*)();

// Adds a reset function; registering the same function again has no effect. Called from each
// folder's registration function, not from static initialisers.
void RegisterRunValueReset(RunValueReset reset);

// Calls every registered reset function, in registration order.
void ResetRunValues();

} // namespace rb
