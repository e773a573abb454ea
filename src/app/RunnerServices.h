#pragma once
// The scenario runner's `sdk` commands for the service platform: what the next remote fetch and
// dependency check answer, a push token or message delivered, a stall of the main loop (to see
// the watchdog fire), and the `analytics` query: the event names this run kept in the analytics
// queue, in order. A command acts on the running application's platform; a restart starts a new
// one from its settings.
#include <string>
#include <vector>

#include "platform/core/Reflection.h"

namespace rb {

class ServiceHost;

class RunnerServices {
public:
    // Whether `sdk <sub> ...` is one of these commands.
    static bool Handles(const std::string& sub);
    // "" when `sdk <sub> ...` is well formed, else what is wrong.
    static std::string Check(const std::vector<std::string>& a);
    static void Execute(const std::vector<std::string>& a, ServiceHost& host);

    // A new application of the run: its events count as this run's.
    void Started(ServiceHost& host);
    // {"analytics":[names]}: every event of this run's applications, in the order kept.
    Json Analytics(ServiceHost& host) const;

private:
    std::vector<std::string> sessions_;
};

extern const char* const kRunnerServicesHelp;

} // namespace rb
