#include "services/ServicesInitializationProcess.h"

#include <string>

#include "platform/core/Debug.h"

namespace rb {

void ServicesInitializationProcess::Start() {
    Invoke("OnInit", 1.3f);
}

void ServicesInitializationProcess::OnInit() {
    services::IServicePlatform* platform = services::ServicePlatform::Get();
    if (!platform) return;
    // The continuation runs on the platform's thread: it subscribes and logs, nothing else. The
    // platform outlives every scene, so it is safe to use from there.
    platform->CheckAndFixDependenciesAsync([platform](services::DependencyStatus status) {
        if (status != services::DependencyStatus::Available) {
            Debug::LogError("Could not resolve all service platform dependencies: " +
                            std::string(services::DependencyStatusName(status)));
            return;
        }
        try {
            platform->DefaultInstance();
            platform->Messaging().SubscribeTokenReceived(&ServicesInitializationProcess::OnTokenReceived);
            platform->Messaging().SubscribeMessageReceived(&ServicesInitializationProcess::OnMessageReceived);
        } catch (const std::exception&) {
            // Push registration is optional: the game goes on without it.
        }
    });
}

void ServicesInitializationProcess::OnTokenReceived(std::string_view,
                                                    const services::TokenReceivedEventArgs&) {
    // The token is a credential of this device: it is never written anywhere by the game.
    Debug::Log("Received Reg Token:");
}

void ServicesInitializationProcess::OnMessageReceived(std::string_view,
                                                      const services::MessageReceivedEventArgs& e) {
    Debug::Log("Received a new Message from:" + e.Message.From);
}

} // namespace rb
