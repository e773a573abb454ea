// `ridgeback analytics`: what the analytics queue of a data directory holds.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/CommandLine.h"
#include "host/sdk/AnalyticsQueue.h"
#include "platform/store/DataDir.h"

namespace rb {

int RunAnalytics(const CommandLine& options, std::ostream& out, std::ostream& err) {
    const std::filesystem::path dir = options.dataDir.empty() ? DefaultDataDir() : options.dataDir;
    const std::filesystem::path file = dir / kAnalyticsFileName;
    std::error_code ec;
    // A missing file and a path that cannot be examined both give false here, since ec takes the
    // error instead of an exception being thrown. A data directory that never held events
    // therefore ends with this message and 1, not with an empty listing.
    if (!std::filesystem::is_regular_file(file, ec)) {
        err << "ridgeback: no analytics kept in " << dir.string() << '\n';
        return 1;
    }
    std::string error;
    if (options.counts) {
        std::vector<std::pair<std::string, std::int64_t>> counts;
        if (!AnalyticsQueue::CountEvents(file, counts, error)) {
            err << "ridgeback: cannot read " << file.string() << ": " << error << '\n';
            return 1;
        }
        for (const auto& [name, n] : counts)
            out << nlohmann::json{{"name", name}, {"count", n}}.dump() << '\n';
        return 0;
    }
    std::vector<StoredEvent> events;
    if (!AnalyticsQueue::ReadEvents(file, static_cast<std::size_t>(options.last), events, error)) {
        err << "ridgeback: cannot read " << file.string() << ": " << error << '\n';
        return 1;
    }
    // A plain nlohmann::json object keeps its keys sorted, so a line reads name, session, time
    // whatever order they are written in here; the count lines above read count, name for the same
    // reason.
    for (const StoredEvent& e : events)
        out << nlohmann::json{{"name", e.name}, {"time", e.timeMs}, {"session", e.session}}.dump() << '\n';
    return 0;
}

} // namespace rb
