#pragma once
// Starts the native side's watchdog of the main loop when its object starts, once per handler.
// A device without the watchdog class goes on without it, silently.
#include <memory>

#include "platform/core/Component.h"
#include "platform/sdk/NativeBridge.h"

namespace rb {

class ANRHandler : public Component {
public:
    // The native class "ANRSupervisor" once the watchdog has been started; empty before.
    std::shared_ptr<INativeClass> ANRSupervisor;

    void Start() override;
};

} // namespace rb
