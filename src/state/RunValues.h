#pragma once
// Class-wide values that live for one run of the application: they survive scene loads, are
// never stored, and start empty / false / 0 when the application starts. Each is a static
// member of its owning script, which registers a function putting its values back to that
// start state; the app calls ResetRunValues() when it simulates an application restart.
//
//   value                                                   owner script       meaning
//   Gamemanager::isBackHome, Gamemanager1::isBackHome       level controllers  set by Next; the main menu
//   reads
//                                                                              and clears it, opening that
//                                                                              mode's level list
//   checkpointEnter::checkpointTriger                       checkpoints        a checkpoint was passed this
//   level;
//                                                                              cleared at level start, read
//                                                                              by revive
//   Timer::levelTimer, Timer1::levelTimer                   countdown timers   remaining seconds of the Water
//   level;
//                                                                              time pickups add to Timer1's
//   Gamemanager::instance, Gamemanager1::instance,          their owners       the live controller of that
//   kind, Timer1::instance, manMenueManager::instance,                               filled at its start when
//   empty AdController::Instance Gamemanager::isRevive, Gamemanager1::isRevive,          rewards
//   pending-reward flags raised before a Gamemanager::isdoublereward rewarded video; nothing reads them
//   AvatarSelection::fte, FTL::FL, manMenueManager::ft,     their owners       defined by their owners
//   manMenueManager::isCash, Pointer1::count,
//   remoteConfigScript::RectValueResult,
//   remoteConfigScript::SecondBannerValueResult

namespace rb {

using RunValueReset = void (*)();

// Adds a reset function; registering the same function again has no effect. Called from each
// folder's registration function, not from static initialisers.
void RegisterRunValueReset(RunValueReset reset);

// Calls every registered reset function, in registration order.
void ResetRunValues();

} // namespace rb
