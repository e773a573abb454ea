/*
 * Copies out the names past a reader's position; one left beyond the end by Clear yields none.
 */
#include "host/sdk/AnalyticsRecorder.h"

#include <algorithm>

namespace rb {

std::vector<std::string> AnalyticsRecorder::Since(std::size_t& position) const {
    std::size_t from = std::min(position, events_.size());
    position = events_.size();
    return {events_.begin() + static_cast<std::ptrdiff_t>(from), events_.end()};
}

} // namespace rb
