#pragma once
// Push messaging on the desktop: a registration token (a random id kept in the data directory,
// readable by the player's account only) handed to the token handlers as soon as the first one
// subscribes, and message events delivered on request (the runner's `sdk message`). Handlers run
// on the service's worker. The token is a credential: nothing here logs or shows it.
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "host/sdk/SdkWorker.h"
#include "platform/sdk/ServicePlatform.h"

namespace rb {

class PushService final : public services::IPushMessaging {
public:
    // `tokenFile` empty: a token made for this run only.
    PushService(SdkWorker& worker, std::filesystem::path tokenFile);

    void SubscribeTokenReceived(services::TokenHandler handler) override;
    void SubscribeMessageReceived(services::MessageHandler handler) override;

    // The device's token, made and kept on first use. Any thread.
    std::string Token();
    // Raises token-received with `token` (a refreshed token) on the worker.
    void DeliverToken(std::string token);
    // Raises message-received from `sender` on the worker.
    void DeliverMessage(std::string sender);
    std::size_t subscriptions() const;

private:
    SdkWorker& worker_;
    std::filesystem::path tokenFile_;
    mutable std::mutex mutex_;
    std::string token_;
    std::vector<services::TokenHandler> tokenHandlers_;
    std::vector<services::MessageHandler> messageHandlers_;
};

} // namespace rb
