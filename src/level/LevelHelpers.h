#pragma once
// Small pieces the level scripts share: reading a stored index into a scene list safely, and
// finding a vehicle's body.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace rb {

class Component;
class GameObject;
class Rigidbody;
class Transform;

// How a level run stands. The first end decides it: a completion or a failure. Once decided no
// later contact, countdown, pit or finish changes it; only a revive reopens a failed run.
enum class RunOutcome { Open, Failed, Completed };

// Asks to end a run standing at `current` with `o`: true (and `current` = `o`) when it was open
// or already ended that way (the end may go on), false when it ended the other way (the caller
// starts nothing).
bool DecideOutcome(RunOutcome& current, RunOutcome o);

// Puts `vehicle` at `at`'s position and rotation at rest (its body's linear and angular velocity
// zeroed): a body keeping the speed of its fall, or the one it had when last taken out of the
// world, would carry it into the road and through it.
void PlaceAtRest(GameObject& vehicle, const Transform& at);

// `value` (read from the store under `key`) when it indexes a list of `count` entries, else 0
// after an error line naming the key, the value and the list (`what`). A stored value is outside
// the game's control (an older build, the stage menu writing its own numbers, a hand-edited
// store), so a scene never indexes past its lists with it.
int32_t StoredIndexInRange(std::string_view key, int32_t value, std::size_t count, std::string_view what);

// The body a contact's object moves with: its own Rigidbody, else the nearest one above it.
Rigidbody* BodyOf(GameObject& object);

// Calls the operation `operation` of `target` by its registered name; an error line when the
// type has none.
void CallByName(Component& target, std::string_view operation);

// a + b kept within the 32-bit range of the store.
int32_t SaturatingAdd(int32_t a, int64_t b);

} // namespace rb
