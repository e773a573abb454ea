/*
 * Each call tests the installed services pointer first, so scripts may call before a host has set
 * one.
 */
#include "platform/sdk/Application.h"

namespace rb {

void Application::OpenURL(std::string_view url) {
    if (services_) services_->OpenURL(url);
}

void Application::Quit() {
    if (services_) services_->Quit();
}

std::string Application::platform() {
    return services_ ? services_->platform() : "Unknown";
}

} // namespace rb
