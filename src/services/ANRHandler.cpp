#include "services/ANRHandler.h"

namespace rb {

void ANRHandler::Start() {
    if (ANRSupervisor) return;
    try {
        ANRSupervisor = NativeBridge::FindClass("ANRSupervisor");
        ANRSupervisor->CallStatic("create");
        ANRSupervisor->CallStatic("start");
    } catch (const std::exception&) {
        // No watchdog on this device: nothing of the game depends on it.
    }
}

} // namespace rb
