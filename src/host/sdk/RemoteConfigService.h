#pragma once
// Remote configuration: a fetch asks the configuration server (an HTTP GET answering a JSON object
// of keys to values) or, with no server address set, reads the game's own defaults file in content
// as the server's answer. Fetches run on the service's worker; a fetch asked for while one is
// running is refused at once with status Pending. Timeouts, HTTP errors and an answer that is not
// a JSON object end as Failure, and leave the fetched values as they were.
//
// Reading keys: a key the configuration does not hold, or a value that is not a JSON boolean,
// reads false.
#include <chrono>
#include <functional>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "host/sdk/SdkWorker.h"
#include "platform/sdk/ServicePlatform.h"

namespace rb {

class RemoteConfigService final : public services::IRemoteConfig {
public:
    struct Source {
        std::string url;          // empty: the defaults file
        std::string defaultsFile; // a JSON object of keys to values
        std::chrono::milliseconds timeout{5000};
    };
    // What one fetch answers instead of the source (the runner's `sdk remote`).
    struct Answer {
        services::LastFetchStatus status = services::LastFetchStatus::Success;
        std::string valuesJson; // Success: a JSON object
    };

    RemoteConfigService(SdkWorker& worker, Source source);

    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) override;
    services::ConfigInfo Info() const override;
    void ActivateAsync(std::function<void()> done) override;
    bool GetBoolean(std::string_view key) const override;
    std::size_t AllValuesCount() const override;

    // The next fetch answers this instead of asking the source; later ones ask it again.
    void SetNextAnswer(Answer answer);

private:
    // Worker: the values the source answers, or why there are none.
    bool Ask(std::string& valuesJson, std::string& error);

    SdkWorker& worker_;
    Source source_;
    mutable std::mutex mutex_;
    bool fetching_ = false;
    std::optional<Answer> next_;
    services::ConfigInfo info_;
    std::chrono::steady_clock::time_point fetchedAt_{};
    nlohmann::json fetched_ = nlohmann::json::object();
    nlohmann::json active_ = nlohmann::json::object();
};

} // namespace rb
