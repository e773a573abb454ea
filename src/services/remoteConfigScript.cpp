#include "services/remoteConfigScript.h"

#include <chrono>
#include <ctime>
#include <string>

#include "ads/AdController.h"
#include "platform/core/Debug.h"
#include "platform/sdk/ServicePlatform.h"

namespace rb {
namespace {

// The fetch time as local date and time, "12/30/2026 09:41:07".
std::string LocalTime(std::chrono::system_clock::time_point t) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(t);
    std::tm local{};
    localtime_r(&seconds, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%m/%d/%Y %H:%M:%S", &local);
    return buf;
}

} // namespace

void remoteConfigScript::Awake() {
    CheckRemoteConfigValues();
}

void remoteConfigScript::CheckRemoteConfigValues() {
    Debug::Log("Fetching data...");
    services::IServicePlatform* platform = services::ServicePlatform::Get();
    if (!platform) return;
    // The continuations may outlive this component (a scene load during the fetch): they look it
    // up again through a weak handle on the main thread and drop the work when it has gone.
    Ref<remoteConfigScript> self(this);
    platform->RemoteConfig().FetchAsync(std::chrono::seconds(0), services::ContinueWithOnMainThread([self] {
                                            if (remoteConfigScript* s = self.get()) s->FetchComplete();
                                        }));
}

void remoteConfigScript::FetchComplete() {
    services::IServicePlatform* platform = services::ServicePlatform::Get();
    if (!platform) return;
    const services::ConfigInfo info = platform->RemoteConfig().Info();
    if (info.LastFetchStatus != services::LastFetchStatus::Success) {
        Debug::LogError("FetchComplete was unsuccessful\nLastFetchStatus: " +
                        std::string(services::LastFetchStatusName(info.LastFetchStatus)));
        return;
    }
    Ref<remoteConfigScript> self(this);
    platform->RemoteConfig().ActivateAsync(services::ContinueWithOnMainThread([self] {
        if (remoteConfigScript* s = self.get()) s->ApplyFetched();
    }));
}

void remoteConfigScript::ApplyFetched() {
    services::IServicePlatform* platform = services::ServicePlatform::Get();
    if (!platform) return;
    services::IRemoteConfig& config = platform->RemoteConfig();
    Debug::Log("Remote data loaded and ready for use. Last fetch time " + LocalTime(config.Info().FetchTime) +
               ".");
    const std::size_t count = config.AllValuesCount();
    Debug::Log("Total values: " + std::to_string(count));
    // Once per value held, as the service's value list is walked; the values themselves are not
    // looked at, so n values request the top-left banner n times.
    for (std::size_t i = 0; i < count; ++i) {
        RectValueResult = config.GetBoolean("RectBanner");
        SecondBannerValueResult = config.GetBoolean("SecondBanner");
        if (SecondBannerValueResult && AdController::Instance)
            AdController::Instance->RequestBannerTopLeftAd();
    }
}

} // namespace rb
