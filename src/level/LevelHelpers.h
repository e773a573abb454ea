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
