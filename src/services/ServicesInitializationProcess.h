#pragma once
// Connects the game to the service platform: 1.3 s of game time after its object starts it has
// the platform check its dependencies on the device and, when they are all there, registers the
// game with push messaging. Nothing here changes game state or is waited for; a failure leaves the
// game playable. The push handlers may run on a service thread: they only write log lines.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/sdk/ServicePlatform.h"

namespace rb {

class ServicesInitializationProcess : public Component {
public:
    void Start() override;
    void OnInit();

    static void OnTokenReceived(std::string_view sender, const services::TokenReceivedEventArgs& token);
    static void OnMessageReceived(std::string_view sender, const services::MessageReceivedEventArgs& e);
};

} // namespace rb
