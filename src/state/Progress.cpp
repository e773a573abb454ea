/*
 * Raises a stored unlock index after comparing: finishing level 4 writes 5 only over a lower
 * value.
 */
#include "state/Progress.h"

#include "platform/store/PrefStore.h"

#include <limits>

namespace rb {

void RaiseUnlock(std::string_view unlockKey, int32_t level) {
    const int32_t open = level == std::numeric_limits<int32_t>::max() ? level : level + 1;
    if (PrefStore::GetInt(unlockKey) < open) PrefStore::SetInt(unlockKey, open);
}

} // namespace rb
