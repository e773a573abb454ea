/*
 * Provides the platform services, the native bridge and analytics from one object, configured by
 * JSON settings. Installing it points three global access points at it, and uninstalling clears
 * those that still refer to it. Dependency callbacks run on the shared worker, which remote
 * configuration and push are also built on, while events pass straight to the queue and the
 * observer. Each frame begins with a heartbeat for the watchdog and ends by closing the frame in
 * the analytics queue.
 */
#include "host/sdk/ServiceHost.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/core/Debug.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"

namespace rb {
namespace {

constexpr std::string_view kSupervisorClass = "ANRSupervisor";

// Reads one settings file over `into`; a missing file changes nothing.
void Overlay(const std::filesystem::path& file, ServiceSettings& into, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return;
    // Parsing without exceptions gives a discarded value for broken JSON, which is not an object,
    // so bad syntax and a wrong top-level type end in the same error.
    const nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
    if (!j.is_object()) {
        error = file.string() + ": not a JSON object";
        return;
    }
    // A missing key or one of the wrong type leaves the field as it was, so a lower layer's value
    // or the default survives. The other keys are still read, and `error` holds the last problem
    // found.
    auto text = [&](const char* key, std::string& field) {
        if (!j.contains(key)) return;
        if (j[key].is_string())
            field = j[key].get<std::string>();
        else
            error = file.string() + ": \"" + key + "\" must be a string";
    };
    text("remoteConfigUrl", into.remoteConfigUrl);
    text("remoteConfigDefaults", into.remoteConfigDefaults);
    text("analyticsCollectorUrl", into.analyticsCollectorUrl);
    if (j.contains("timeoutSeconds")) {
        const auto& t = j["timeoutSeconds"];
        // Zero is refused and 600 accepted; a refused value keeps the earlier timeout, 5 seconds
        // by default.
        if (t.is_number() && t.get<double>() > 0 && t.get<double>() <= 600)
            into.timeoutSeconds = t.get<double>();
        else
            error = file.string() + ": \"timeoutSeconds\" must be a number of seconds in (0, 600]";
    }
}

// Fractions of a millisecond are cut off: 2.5 gives 2500 ms.
std::chrono::milliseconds Millis(double seconds) {
    return std::chrono::milliseconds(static_cast<long long>(seconds * 1000.0));
}

} // namespace

ServiceSettings ServiceSettings::Load(const std::filesystem::path& contentDir,
                                      const std::filesystem::path& dataDir, std::string& error) {
    ServiceSettings s;
    // The order makes the override work: the data directory's file is read second and replaces
    // only the keys it holds.
    Overlay(contentDir / "settings" / "services.json", s, error);
    if (!dataDir.empty()) Overlay(dataDir / "settings" / "services.json", s, error);
    return s;
}

// "ANRSupervisor": "create" makes the watchdog, "start" starts its thread.
class ServiceHost::SupervisorClass final : public INativeClass {
public:
    explicit SupervisorClass(ServiceHost& host) : host_(host) {}
    const std::string& Name() const override { return name_; }
    void CallStatic(std::string_view method) override {
        if (method == "create") {
            // A second "create" keeps the existing watchdog, so one that is already started is not
            // replaced.
            if (!host_.watchdog_)
                host_.watchdog_ = std::make_unique<Watchdog>(host_.heartbeat_, host_.options_.watchdogReport);
        } else if (method == "start") {
            if (!host_.watchdog_) throw services::ServiceError("ANRSupervisor.start before create");
            host_.watchdog_->Start();
        } else {
            throw services::ServiceError("ANRSupervisor has no static method " + std::string(method));
        }
    }

private:
    ServiceHost& host_;
    std::string name_{kSupervisorClass};
};

namespace {
// Loads in a single expression so that settings_ can be filled in the initializer list, before the
// services built from it. Problems are logged and do not stop the host from starting.
ServiceSettings LoadLogged(const ServiceHostOptions& options) {
    std::string error;
    ServiceSettings s = ServiceSettings::Load(options.contentDir, options.dataDir, error);
    if (!error.empty()) Debug::LogError("services: " + error);
    return s;
}
} // namespace

ServiceHost::ServiceHost(ServiceHostOptions options)
    : options_(std::move(options)), settings_(LoadLogged(options_)),
      remote_(worker_,
              {settings_.remoteConfigUrl, (options_.contentDir / settings_.remoteConfigDefaults).string(),
               Millis(settings_.timeoutSeconds)}),
      push_(worker_, options_.dataDir.empty() ? std::filesystem::path() : options_.dataDir / "push_token") {
    // Without a data directory queue_ stays null, which is why its users test it first; events
    // then reach only the observer.
    if (!options_.dataDir.empty()) {
        AnalyticsQueue::Options q;
        q.file = options_.dataDir / kAnalyticsFileName;
        q.collectorUrl = settings_.analyticsCollectorUrl;
        q.timeout = Millis(settings_.timeoutSeconds);
        queue_ = AnalyticsQueue::Open(std::move(q));
    }
    supervisor_ = std::make_shared<SupervisorClass>(*this);
}

ServiceHost::~ServiceHost() {
    // The globals are released first so that no new calls come in through them, then the worker is
    // drained while the services its jobs use still exist. The watchdog goes last, ahead of the
    // heartbeat it watches.
    Uninstall();
    worker_.WaitIdle();
    watchdog_.reset();
}

void ServiceHost::Install() {
    services::ServicePlatform::Set(this);
    NativeBridge::Set(this);
    Analytics::SetBackend(this);
    installed_ = true;
}

void ServiceHost::Uninstall() {
    if (!installed_) return;
    // Each global is cleared only if it still points here, so a host installed later keeps its
    // place.
    if (services::ServicePlatform::Get() == this) services::ServicePlatform::Set(nullptr);
    if (NativeBridge::Get() == this) NativeBridge::Set(nullptr);
    if (Analytics::Backend() == this) Analytics::SetBackend(nullptr);
    installed_ = false;
}

void ServiceHost::CheckAndFixDependenciesAsync(std::function<void(services::DependencyStatus)> done) {
    services::DependencyStatus status = services::DependencyStatus::Available;
    {
        std::lock_guard lock(depsMutex_);
        // A status set for the test answers one check, then the next is Available again. It is
        // read before posting, so a later change does not alter a check already under way.
        if (nextDeps_) status = *nextDeps_;
        nextDeps_.reset();
    }
    worker_.Post([status, done = std::move(done)] { done(status); });
}

void ServiceHost::SetNextDependencyStatus(services::DependencyStatus status) {
    std::lock_guard lock(depsMutex_);
    nextDeps_ = status;
}

std::shared_ptr<INativeClass> ServiceHost::FindClass(std::string_view name) {
    if (name == kSupervisorClass) return supervisor_;
    throw services::ServiceError("no native class " + std::string(name));
}

void ServiceHost::LogEvent(std::string_view name) {
    if (queue_) queue_->LogEvent(name);
    if (options_.observer) options_.observer->LogEvent(name);
}

void ServiceHost::BeginFrame() {
    // The beat comes before the stall, so the watchdog sees this frame begin and then no further
    // beat while the thread sleeps.
    heartbeat_.Beat(static_cast<std::int64_t>(Time::frameCount));
    if (stall_.count() > 0) {
        const auto stall = stall_;
        // Cleared before sleeping, so one request stalls one frame.
        stall_ = std::chrono::milliseconds(0);
        std::this_thread::sleep_for(stall);
    }
}

void ServiceHost::EndFrame() {
    // Waiting comes first, so events logged by jobs that were pending are in the queue before its
    // frame is closed.
    if (options_.settleEachFrame) worker_.WaitIdle();
    if (queue_) queue_->EndFrame();
}

void ServiceHost::SceneLoaded(Scene& scene) {
    heartbeat_.SetScene(scene.name());
}

} // namespace rb
