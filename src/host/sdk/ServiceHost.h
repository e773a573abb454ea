#pragma once
// The service platform of the desktop and of headless runs, installed by the app: the dependency
// check (Available unless told otherwise), push messaging, remote configuration, analytics kept
// in a queue file and uploaded when a collector is set, and the native bridge with its one class,
// "ANRSupervisor", the main-loop watchdog. Callbacks come from the platform's own worker thread,
// as a device's services raise them.
//
// Settings: content/settings/services.json, each key overridable by the same file in
// <dataDir>/settings/:
//     remoteConfigUrl        the configuration server; "" reads remoteConfigDefaults instead
//     remoteConfigDefaults   the offline answer, relative to the content directory
//     analyticsCollectorUrl  where analytics batches are posted; "" keeps them on the device
//     timeoutSeconds         for every request
//
// Lifetime: one per App. Installing points the platform façades at it; the destructor waits for
// the worker, so no callback runs after it is gone. Main thread, but for what says otherwise.
#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/sdk/AnalyticsQueue.h"
#include "host/sdk/PushService.h"
#include "host/sdk/RemoteConfigService.h"
#include "host/sdk/SdkWorker.h"
#include "host/sdk/Watchdog.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/NativeBridge.h"
#include "platform/sdk/ServicePlatform.h"

namespace rb {

struct ServiceSettings {
    std::string remoteConfigUrl;
    std::string remoteConfigDefaults = "settings/remote_config.json";
    std::string analyticsCollectorUrl;
    double timeoutSeconds = 5.0;

    // The content's settings with the data directory's overrides; a file that is missing is no
    // error, one that is broken is reported in `error` and its keys are ignored.
    static ServiceSettings Load(const std::filesystem::path& contentDir, const std::filesystem::path& dataDir,
                                std::string& error);
};

struct ServiceHostOptions {
    std::filesystem::path contentDir;
    // Where the analytics queue and the push token live; empty: nothing is kept on disk.
    std::filesystem::path dataDir;
    // Also told every analytics event, on the main thread (the runner's `events`); not owned.
    IAnalytics* observer = nullptr;
    // How the watchdog reports; empty: the engine's log.
    Watchdog::Report watchdogReport;
    // EndFrame waits until the worker has run what the frame posted (see AppOptions).
    bool settleEachFrame = false;
};

class ServiceHost final : public services::IServicePlatform,
                          public INativeBridge,
                          public IAnalytics,
                          public EngineSystem {
public:
    explicit ServiceHost(ServiceHostOptions options);
    ~ServiceHost() override;
    ServiceHost(const ServiceHost&) = delete;
    ServiceHost& operator=(const ServiceHost&) = delete;

    // Points ServicePlatform, NativeBridge and Analytics at this host / takes them back.
    void Install();
    void Uninstall();

    // services::IServicePlatform
    void CheckAndFixDependenciesAsync(std::function<void(services::DependencyStatus)> done) override;
    void DefaultInstance() override { defaultApp_ = true; }
    services::IPushMessaging& Messaging() override { return push_; }
    services::IRemoteConfig& RemoteConfig() override { return remote_; }

    // INativeBridge
    std::shared_ptr<INativeClass> FindClass(std::string_view name) override;

    // IAnalytics: into the queue (and to the observer).
    void LogEvent(std::string_view name) override;

    // EngineSystem: the heartbeat (and a stall asked for) at the start of a frame, the frame's
    // analytics handed to the queue at its end.
    void BeginFrame() override;
    void EndFrame() override;
    void SceneLoaded(Scene& scene) override;

    // Steering, for the runner and tests.
    void SetNextDependencyStatus(services::DependencyStatus status);
    void StallNextFrame(std::chrono::milliseconds how_long) { stall_ = how_long; }
    // Blocks until the worker has run everything posted so far.
    void WaitIdle() { worker_.WaitIdle(); }

    RemoteConfigService& remote() { return remote_; }
    PushService& push() { return push_; }
    AnalyticsQueue* analyticsQueue() { return queue_.get(); }
    Watchdog* watchdog() { return watchdog_.get(); }
    Heartbeat& heartbeat() { return heartbeat_; }
    bool defaultAppCreated() const { return defaultApp_; }
    const ServiceSettings& settings() const { return settings_; }

private:
    class SupervisorClass;

    ServiceHostOptions options_;
    ServiceSettings settings_;
    // First, so it is built before and stopped after everything its jobs reach (the destructor
    // drains it before the members go).
    SdkWorker worker_;
    RemoteConfigService remote_;
    PushService push_;
    std::unique_ptr<AnalyticsQueue> queue_;
    Heartbeat heartbeat_;
    std::unique_ptr<Watchdog> watchdog_;
    std::shared_ptr<SupervisorClass> supervisor_;
    std::mutex depsMutex_;
    std::optional<services::DependencyStatus> nextDeps_;
    std::chrono::milliseconds stall_{0};
    bool defaultApp_ = false;
    bool installed_ = false;
};

} // namespace rb
