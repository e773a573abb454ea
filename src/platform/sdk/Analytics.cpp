/*
 * Keeps one backend pointer for the whole program, which SetBackend replaces and LogEvent tests
 * before each call.
 */
#include "platform/sdk/Analytics.h"

namespace rb {
namespace {
IAnalytics* g_backend = nullptr;
} // namespace

void Analytics::LogEvent(std::string_view name) {
    if (g_backend) g_backend->LogEvent(name);
}

void Analytics::SetBackend(IAnalytics* backend) {
    g_backend = backend;
}
IAnalytics* Analytics::Backend() {
    return g_backend;
}

} // namespace rb
