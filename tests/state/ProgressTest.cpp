/*
 * Runs RaiseUnlock through a table of stored values and finished levels, with a fresh in-memory
 * store for each row. A row seeds the backend's rows before the store opens, raises once, then
 * checks the stored value, the number of writes after a commit, and that a second ladder's key is
 * still absent.
 */
#include "state/Progress.h"

#include "platform/core/Debug.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace rb {
namespace {

TEST(ProgressTest, RaiseUnlockOnlyEverRaises) {
    struct Case {
        const char* why;
        std::optional<int32_t> stored; // empty: key absent
        int32_t level;
        std::optional<int32_t> expected; // empty: key still absent
    };
    // The expected value is the larger of the stored one and level + 1, with an absent key read as
    // 0: stored 7 and level 2 give max(7, 3) = 7. Level INT32_MAX has no successor, so it stays at
    // INT32_MAX.
    const Case cases[] = {
        {"first completion on a fresh store", std::nullopt, 0, 1},
        {"first completion after the default", 0, 0, 1},
        {"completing the newest open level", 5, 5, 6},
        {"replaying an earlier level", 7, 2, 7},
        {"replaying the level just below", 3, 2, 3},
        {"the last Sky level opens index 30", 29, 29, 30},
        {"the last Water level by skip", 9, 9, 10},
        {"a value past the ladder is kept", 40, 3, 40},
        {"a negative stored value is raised", -5, 0, 1},
        {"nothing to raise writes nothing", std::nullopt, -1, std::nullopt},
        {"no overflow at the top of the range", 3, INT32_MAX, INT32_MAX},
    };
    Debug::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        auto data = std::make_shared<MemoryPrefData>();
        // Seeded past the store, so it does not go through the writes counted below.
        if (c.stored) data->rows[std::string(keys::UnlockedLevel)] = *c.stored;
        PrefStore::Open(std::make_unique<MemoryPrefBackend>(data));
        RaiseUnlock(keys::UnlockedLevel, c.level);
        EXPECT_EQ(PrefStore::HasKey(keys::UnlockedLevel), c.expected.has_value());
        if (c.expected) {
            EXPECT_EQ(PrefStore::GetInt(keys::UnlockedLevel), *c.expected);
        }
        // A raise that changes nothing must not cost a write either.
        PrefStore::Commit();
        // Comparing the optionals tells an absent key from a stored 0.
        const bool changed = c.expected != c.stored;
        EXPECT_EQ(data->writes, changed ? 1 : 0);
        EXPECT_FALSE(PrefStore::HasKey(keys::cUnlockedLevel)) << "only the named ladder moves";
        PrefStore::Close();
    }
}

} // namespace
} // namespace rb
