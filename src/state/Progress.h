#pragma once
// Progress rules shared by the level controllers and the reward dispatch.
#include <cstdint>
#include <string_view>

namespace rb {

// Opens the level after `level` on the ladder whose unlock key is `unlockKey`
// (keys::UnlockedLevel or keys::cUnlockedLevel): stores level + 1 when the stored value is
// lower, so replaying an earlier level never takes progress back. A level of INT32_MAX (only a
// hand-edited store can hold one) stores INT32_MAX instead of overflowing.
void RaiseUnlock(std::string_view unlockKey, int32_t level);

} // namespace rb
