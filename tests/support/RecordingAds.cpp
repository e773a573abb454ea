/*
 * Queries the recorded calls by exact text or by position, where a position past the end gives an
 * empty list.
 */
#include "support/RecordingAds.h"

#include <algorithm>

namespace rb::test {

int RecordingAds::Count(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

std::vector<std::string> RecordingAds::Since(std::size_t from) const {
    return {calls.begin() + static_cast<std::ptrdiff_t>(std::min(from, calls.size())), calls.end()};
}

} // namespace rb::test
