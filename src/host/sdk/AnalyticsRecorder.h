#pragma once
// Analytics kept in memory, in the order logged: what the scenario runner's `events` reads.
// Readers keep their own position instead of clearing, so several can share one recorder.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sdk/Analytics.h"

namespace rb {

class AnalyticsRecorder final : public IAnalytics {
public:
    void LogEvent(std::string_view name) override { events_.emplace_back(name); }

    const std::vector<std::string>& Events() const { return events_; }
    // The names logged since `position` (an earlier size()); moves position to the end.
    std::vector<std::string> Since(std::size_t& position) const;
    std::size_t size() const { return events_.size(); }
    void Clear() { events_.clear(); }

private:
    std::vector<std::string> events_;
};

} // namespace rb
