#pragma once
// Analytics events, by name. Scripts call the static façade; a host installs the backend (an
// in-process recorder for the runner and tests, later the service platform's log). Without a
// backend events are dropped: analytics never changes what the game does. Main thread only.
#include <string_view>

namespace rb {

class IAnalytics {
public:
    virtual ~IAnalytics() = default;
    virtual void LogEvent(std::string_view name) = 0;
};

class Analytics {
public:
    static void LogEvent(std::string_view name);
    // Not owned; the installer keeps it alive until it installs another one or null.
    static void SetBackend(IAnalytics* backend);
    static IAnalytics* Backend();
};

} // namespace rb
