// The player's name, kept as bytes in the store of integers.
#include "state/PlayerName.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"

namespace rb {
namespace {

// The name kept in the store of integers: (typed, kept).
TEST(PlayerName, KeepsUpToThirtyTwoBytesOfWholeCharacters) {
    PrefStore::Open(std::make_unique<MemoryPrefBackend>());
    EXPECT_EQ(StoredPlayerName(), std::nullopt) << "none entered yet";
    struct Case {
        std::string typed, kept;
    };
    const Case cases[] = {
        {"Mika", "Mika"},
        {"", ""}, // cleared on purpose: an empty name, not none
        {std::string(40, 'x'), std::string(32, 'x')},
        {std::string(31, 'x') + "ä!", std::string(31, 'x')}, // no half of the two-byte ä
        {std::string(30, 'x') + "ä!", std::string(30, 'x') + "ä"},
    };
    for (const Case& c : cases) {
        StorePlayerName(c.typed);
        EXPECT_EQ(StoredPlayerName(), c.kept) << c.typed;
    }
    PrefStore::SetInt("PlayerName", 99); // hand-edited
    EXPECT_EQ(StoredPlayerName(), std::nullopt);
    PrefStore::Close();
}

} // namespace
} // namespace rb
