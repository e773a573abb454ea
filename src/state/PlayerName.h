#pragma once
// The name the player types in the main menu's settings, kept across runs in the store of
// integers under keys::PlayerName (its length) and keys::PlayerNamePart (the bytes).
#include <optional>
#include <string>
#include <string_view>

namespace rb {

// Stores `name`: its first keys::kNameBytes bytes, cut back to a whole UTF-8 character.
void StorePlayerName(std::string_view name);

// The stored name; nothing when none was ever stored or the stored length is out of range (a
// hand-edited store).
std::optional<std::string> StoredPlayerName();

} // namespace rb
