#pragma once
// The scenario runner's `sdk` commands: how the two ad networks answer (fill, no fill, an error),
// their latency, the second network's start, the card on screen (finish, close, a failed show),
// app-state notifications, the ad clock, and the `sdk showing` / `sdk banners` queries. What a
// script sets holds for the rest of the run, across `restart`.
#include <chrono>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "host/sdk/ScriptedAdSource.h"
#include "platform/core/Reflection.h"

namespace rb {

namespace ads {
class AdSystem;
}

class RunnerSdk {
public:
    // "" when `sdk ...` (a[0] == "sdk") is well formed, else what is wrong.
    static std::string Check(const std::vector<std::string>& a);
    static bool IsQuery(const std::string& sub) { return sub == "showing" || sub == "banners"; }

    // What the two networks answer from; they outlive every application of the run.
    ads::IAdSource& adsSource() { return ads_; }
    ads::IAdSource& secondSource() { return second_; }
    // A fresh application's ad system: what the script set so far.
    void ApplyTo(ads::AdSystem& system) const;
    // Runs the command; a query returns its one-line object ({"showing":...} / {"banners":...}).
    std::optional<Json> Execute(const std::vector<std::string>& a, ads::AdSystem& system);
    static Json Query(const std::string& sub, ads::AdSystem& system);

private:
    ads::ScriptedAdSource ads_, second_;
    double latency_ = 0;
    bool initOk_ = true;
    std::string initMessage_;
    std::chrono::seconds clock_{0};
};

// The `sdk` lines of the runner's reference text.
extern const char* const kRunnerSdkHelp;

} // namespace rb
