/*
 * Registers the two test components with the shared type registry, once however many tests ask for
 * it, and holds the single log that all Recorder objects append to.
 */
#include "support/TestTypes.h"

#include <mutex>

#include "platform/core/Reflect.h"

namespace rb::test {

// Lives as long as the process and is not emptied here, so entries stay until a caller clears
// them.
std::vector<std::string>& Recorder::Log() {
    static std::vector<std::string> log;
    return log;
}

void RegisterTestTypes() {
    static std::once_flag once;
    std::call_once(once, [] {
        TypeRegistry& r = TypeRegistry::Get();
        reflect::Component<Recorder>(r, "Recorder");
        // lastArg and lastText stay unregistered; SetLabel fills lastText and leaves label alone.
        reflect::Component<Probe>(r, "Probe")
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("flag", &Probe::flag)
            .Field("label", &Probe::label)
            .Field("offset", &Probe::offset)
            .Field("tint", &Probe::tint)
            .Field("other", &Probe::other)
            .Field("peer", &Probe::peer)
            .Field("items", &Probe::items)
            .Field("numbers", &Probe::numbers)
            .Field("onHit", &Probe::onHit)
            .Op("Increment", &Probe::Increment)
            .Op("Add", &Probe::Add)
            .Op("SetLabel", &Probe::SetLabel)
            .Op("SetSpeed", &Probe::SetSpeed)
            .Op("Fire", &Probe::Fire);
    });
}

} // namespace rb::test
