#pragma once
// The service platform, as the game's service scripts see it: the dependency check, the default
// app, push messaging and remote configuration. Analytics is the Analytics façade
// (platform/sdk/Analytics.h), which the host points at the platform's analytics. Hosts install an
// implementation (host/sdk) through ServicePlatform::Set; with none installed the service scripts
// do nothing.
//
// Threads: the dependency check's continuation and the push events may run on a thread of the
// platform's own; remote configuration's continuations are handed to the main thread by
// ContinueWithOnMainThread. Calls into the platform are made on the main thread.
#include <chrono>
#include <cstddef>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rb::services {

// Only Available lets start-up go on. The spelling of the names is the platform's own.
enum class DependencyStatus {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavilableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdaterequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};
std::string_view DependencyStatusName(DependencyStatus status);
// The status of that name; false for a name no status has.
bool ParseDependencyStatus(std::string_view name, DependencyStatus& out);

// What a platform call that cannot be carried out throws; the game catches it where it says so.
class ServiceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct TokenReceivedEventArgs {
    std::string Token;
};
struct PushMessage {
    std::string From; // the sender's address
    std::string Data; // the payload; the game never reads it
};
struct MessageReceivedEventArgs {
    PushMessage Message;
};

// `sender` is the service object raising the event (its name); handlers may run on any thread.
using TokenHandler = std::function<void(std::string_view sender, const TokenReceivedEventArgs&)>;
using MessageHandler = std::function<void(std::string_view sender, const MessageReceivedEventArgs&)>;

class IPushMessaging {
public:
    virtual ~IPushMessaging() = default;
    // Each subscription adds a handler; subscribing twice calls it twice. Throws ServiceError when
    // the service cannot take it.
    virtual void SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual void SubscribeMessageReceived(MessageHandler handler) = 0;
};

enum class LastFetchStatus { Success = 0, Failure = 1, Pending = 2 };
std::string_view LastFetchStatusName(LastFetchStatus status); // "Success", "Failure", "Pending"

struct ConfigInfo {
    services::LastFetchStatus LastFetchStatus = services::LastFetchStatus::Failure;
    // When the last successful fetch ended; the epoch before any.
    std::chrono::system_clock::time_point FetchTime{};
};

class IRemoteConfig {
public:
    virtual ~IRemoteConfig() = default;
    // Fetches from the server, accepting values cached on the device when they are younger than
    // `cacheExpiration`. `done` runs when the fetch ends, successfully or not, on any thread.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void()> done) = 0;
    virtual ConfigInfo Info() const = 0;
    // Makes the fetched values the active ones; `done` runs when that ends, on any thread.
    virtual void ActivateAsync(std::function<void()> done) = 0;
    // The active value of `key` read as a boolean. The platform decides how a missing key or a
    // value that is not a boolean reads; ours reads false.
    virtual bool GetBoolean(std::string_view key) const = 0;
    // How many active values there are.
    virtual std::size_t AllValuesCount() const = 0;
};

class IServicePlatform {
public:
    virtual ~IServicePlatform() = default;
    // Checks the platform's dependencies on the device and fixes what it can; `done` runs with
    // the result on a thread of the platform's.
    virtual void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    // Creates the default app on first use; throws ServiceError when it cannot be made.
    virtual void DefaultInstance() = 0;
    virtual IPushMessaging& Messaging() = 0;
    virtual IRemoteConfig& RemoteConfig() = 0;
};

class ServicePlatform {
public:
    // Not owned: the installer keeps it alive until it installs another one or null.
    static void Set(IServicePlatform* platform) { platform_ = platform; }
    static IServicePlatform* Get() { return platform_; }

private:
    static inline IServicePlatform* platform_ = nullptr;
};

// Wraps `work` so that, called on any thread, it runs on the main thread at the start of the
// next frame.
std::function<void()> ContinueWithOnMainThread(std::function<void()> work);

} // namespace rb::services
