/*
 * Packs a name into eight integers of four bytes each, with its length in a ninth, and rebuilds it
 * from them in the same byte order.
 */
#include "state/PlayerName.h"

#include <cstdint>

#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

void StorePlayerName(std::string_view name) {
    std::size_t length = std::min<std::size_t>(name.size(), keys::kNameBytes);
    // Never half a character: back up over continuation bytes (10xxxxxx) to a lead byte.
    if (length < name.size())
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
    // All eight parts are written, zero past the end, so a short name leaves no bytes of a longer
    // one behind.
    for (int part = 1; part <= keys::kNameParts; ++part) {
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            const std::size_t at = static_cast<std::size_t>((part - 1) * 4 + i);
            if (at < length) bits |= static_cast<uint32_t>(static_cast<unsigned char>(name[at])) << (8 * i);
        }
        // "ABCDE" stores 0x44434241 in part 1 and 0x45 in part 2.
        PrefStore::SetInt(keys::PlayerNamePart(part), static_cast<int32_t>(bits));
    }
    PrefStore::SetInt(keys::PlayerName, static_cast<int32_t>(length));
}

std::optional<std::string> StoredPlayerName() {
    if (!PrefStore::HasKey(keys::PlayerName)) return std::nullopt;
    const int32_t length = PrefStore::GetInt(keys::PlayerName);
    // The bound keeps at / 4 + 1 within the parts 1..8.
    if (length < 0 || length > keys::kNameBytes) return std::nullopt;
    std::string name;
    for (int32_t at = 0; at < length; ++at) {
        const auto bits = static_cast<uint32_t>(PrefStore::GetInt(keys::PlayerNamePart(at / 4 + 1)));
        name.push_back(static_cast<char>((bits >> (8 * (at % 4))) & 0xFF));
    }
    return name;
}

} // namespace rb
