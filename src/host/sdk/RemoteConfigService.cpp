/*
 * Moves configuration through two stages: a fetch fills fetched_, and ActivateAsync copies that to
 * active_, the one the readers use. New values therefore stay invisible until activated. Fetches
 * and activations run as worker jobs, while the mutex guards the state they share with callers and
 * is not held during file or network access.
 */
#include "host/sdk/RemoteConfigService.h"

#include <fstream>
#include <sstream>

#include "host/sdk/HttpClient.h"

namespace rb {

RemoteConfigService::RemoteConfigService(SdkWorker& worker, Source source)
    : worker_(worker), source_(std::move(source)) {}

void RemoteConfigService::SetNextAnswer(Answer answer) {
    std::lock_guard lock(mutex_);
    next_ = std::move(answer);
}

void RemoteConfigService::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) {
    {
        std::lock_guard lock(mutex_);
        // With an expiration of 3600 s, a success 600 s ago is still fresh; an expiration of 0
        // always fetches. The steady clock keeps this right when the wall clock is changed.
        const bool fresh = cacheExpiration.count() > 0 &&
                           info_.LastFetchStatus == services::LastFetchStatus::Success &&
                           std::chrono::steady_clock::now() - fetchedAt_ < cacheExpiration;
        if (fetching_ || fresh) {
            // Refused (one is running) or answered from what this device already has.
            if (fetching_) info_.LastFetchStatus = services::LastFetchStatus::Pending;
            // done is still called on this path, through the worker like after a real fetch.
            worker_.Post(std::move(done));
            return;
        }
        fetching_ = true;
    }
    worker_.Post([this, done = std::move(done)] {
        std::optional<Answer> scripted;
        {
            std::lock_guard lock(mutex_);
            // Swapping with an empty optional uses the answer up. It happens when the job runs, so
            // an answer set after FetchAsync but before then still counts.
            scripted.swap(next_);
        }
        services::LastFetchStatus status = services::LastFetchStatus::Failure;
        std::string valuesJson, error;
        if (scripted) {
            status = scripted->status;
            valuesJson = scripted->valuesJson;
        } else if (Ask(valuesJson, error)) {
            status = services::LastFetchStatus::Success;
        }
        // With exceptions off, bad or empty text parses to a discarded value, which is not an
        // object and so turns a Success into a Failure below.
        nlohmann::json values = nlohmann::json::parse(valuesJson, nullptr, false);
        if (status == services::LastFetchStatus::Success && !values.is_object())
            status = services::LastFetchStatus::Failure;
        {
            std::lock_guard lock(mutex_);
            // Cleared together with the new status, which also replaces a Pending left by a
            // refused fetch.
            fetching_ = false;
            info_.LastFetchStatus = status;
            if (status == services::LastFetchStatus::Success) {
                fetched_ = std::move(values);
                info_.FetchTime = std::chrono::system_clock::now();
                fetchedAt_ = std::chrono::steady_clock::now();
            }
        }
        // Called without the lock and after fetching_ is cleared, so done may read Info or start
        // another fetch.
        done();
    });
}

bool RemoteConfigService::Ask(std::string& valuesJson, std::string& error) {
    if (source_.url.empty()) {
        // Read again on each such fetch, so an edited file shows up in the next one.
        std::ifstream in(source_.defaultsFile, std::ios::binary);
        if (!in) {
            error = "cannot read " + source_.defaultsFile;
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        valuesJson = text.str();
        return true;
    }
    // A configuration is a few keys: anything past 1 MB is not one.
    HttpRequest request;
    request.url = source_.url;
    request.timeout = source_.timeout;
    request.maxBodyBytes = 1 << 20;
    HttpResponse answer = HttpClient::Send(request);
    if (!answer.ok()) {
        error = answer.Describe();
        return false;
    }
    valuesJson = std::move(answer.body);
    return true;
}

services::ConfigInfo RemoteConfigService::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

void RemoteConfigService::ActivateAsync(std::function<void()> done) {
    worker_.Post([this, done = std::move(done)] {
        {
            std::lock_guard lock(mutex_);
            // A copy, so activating twice is harmless; before the first successful fetch it
            // activates an empty object.
            active_ = fetched_;
        }
        done();
    });
}

bool RemoteConfigService::GetBoolean(std::string_view key) const {
    std::lock_guard lock(mutex_);
    // The type is tested before get, so a value such as "true" in quotes reads false instead of
    // throwing.
    const auto it = active_.find(key);
    return it != active_.end() && it->is_boolean() && it->get<bool>();
}

std::size_t RemoteConfigService::AllValuesCount() const {
    std::lock_guard lock(mutex_);
    return active_.size();
}

} // namespace rb
