#pragma once
// How the ad controller's handlers, raised on an SDK's thread, reach the controller: through the
// ads SDK's main-thread executor and a weak handle read there, so that work for a controller that
// has gone in the meantime is dropped. Private to ads/.
#include <string>
#include <utility>

#include "ads/AdController.h"
#include "platform/sdk/AdsSdk.h"
#include "platform/sdk/Sdks.h"

namespace rb {

// Runs work(controller) on the main thread, if the controller still exists then. Any thread; the
// executor is the installed SDK's (it outlives every controller).
template <class F>
void PostTo(const Ref<AdController>& self, F&& work) {
    ads::IAdsSdk* sdk = Sdks::ads;
    if (!sdk) return;
    sdk->RunOnMainThread([self, work = std::forward<F>(work)]() mutable {
        if (AdController* c = self.get()) work(*c);
    });
}

// The ads SDK's start-up completion: the init-complete work to the main thread, then the log line.
void InitComplete(const Ref<AdController>& self, const ads::InitializationStatus& initstatus);

// The app-state reaction: the log line where it is raised, the decision on the main thread.
void AppStateChanged(const Ref<AdController>& self, ads::AppState state);

// "{0} (currency: {1}, value: {2}": the paid line, without a closing parenthesis.
inline std::string PaidLine(const char* what, const ads::AdValue& value) {
    return std::string(what) + " (currency: " + value.currencyCode +
           ", value: " + std::to_string(value.value);
}

} // namespace rb
