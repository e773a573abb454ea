/*
 * Keeps the reset functions in one list that registration fills and the reset call walks in order.
 */
#include "state/RunValues.h"

#include <algorithm>
#include <cassert>
#include <vector>

namespace rb {
namespace {
std::vector<RunValueReset>& Resets() {
    // Built on first use, so it exists before the first registration.
    static std::vector<RunValueReset> resets;
    return resets;
}
} // namespace

void RegisterRunValueReset(RunValueReset reset) {
    assert(reset != nullptr && "register a function");
    auto& resets = Resets();
    if (std::find(resets.begin(), resets.end(), reset) == resets.end()) resets.push_back(reset);
}

void ResetRunValues() {
    for (RunValueReset reset : Resets())
        reset();
}

} // namespace rb
