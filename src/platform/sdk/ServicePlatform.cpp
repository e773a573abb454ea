/*
 * Converts status values to names and back, wraps work for the main thread, and passes native
 * class lookups to the installed bridge.
 */
#include "platform/sdk/ServicePlatform.h"

#include <array>
#include <utility>

#include "platform/core/MainThread.h"
#include "platform/sdk/NativeBridge.h"

namespace rb {
namespace services {
namespace {
// Indexed by the numeric value of DependencyStatus, so the order here must follow the enum.
constexpr std::array<std::string_view, 8> kDependencyNames = {
    "Available",           "UnavailableDisabled",   "UnavailableInvalid",
    "UnavilableMissing",   "UnavailablePermission", "UnavailableUpdaterequired",
    "UnavailableUpdating", "UnavailableOther",
};
} // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
    // A negative value converts to a huge size_t, so one bounds test covers both ends: -1 and 8
    // both give "UnavailableOther".
    const auto i = static_cast<std::size_t>(status);
    return i < kDependencyNames.size() ? kDependencyNames[i] : "UnavailableOther";
}

bool ParseDependencyStatus(std::string_view name, DependencyStatus& out) {
    for (std::size_t i = 0; i < kDependencyNames.size(); ++i) {
        if (kDependencyNames[i] != name) continue;
        out = static_cast<DependencyStatus>(i);
        return true;
    }
    // `out` keeps its old value when no name matches.
    return false;
}

std::string_view LastFetchStatusName(LastFetchStatus status) {
    switch (status) {
    case LastFetchStatus::Success:
        return "Success";
    case LastFetchStatus::Failure:
        return "Failure";
    case LastFetchStatus::Pending:
        return "Pending";
    }
    return "Failure";
}

std::function<void()> ContinueWithOnMainThread(std::function<void()> work) {
    // The call gives `work` away with std::move, so use each wrapper for one call only; `mutable`
    // is what permits the move.
    return [work = std::move(work)]() mutable { MainThread::Post(std::move(work)); };
}

} // namespace services

std::shared_ptr<INativeClass> NativeBridge::FindClass(std::string_view name) {
    if (!bridge_) throw services::ServiceError("no native bridge");
    return bridge_->FindClass(name);
}

} // namespace rb
