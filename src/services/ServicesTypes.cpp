/*
 * Registers the three service scripts with the registry under their names, and with two of them
 * the methods that can be reached by name.
 */
#include "services/ServicesTypes.h"

#include "platform/core/Reflect.h"
#include "services/ANRHandler.h"
#include "services/ServicesInitializationProcess.h"
#include "services/remoteConfigScript.h"

namespace rb {

void RegisterServicesTypes(TypeRegistry& r) {
    // This operation name has to match the string that Start passes to Invoke.
    reflect::Component<ServicesInitializationProcess>(r, "ServicesInitializationProcess")
        .Op("OnInit", &ServicesInitializationProcess::OnInit);
    reflect::Component<ANRHandler>(r, "ANRHandler");
    reflect::Component<remoteConfigScript>(r, "remoteConfigScript")
        .Op("CheckRemoteConfigValues", &remoteConfigScript::CheckRemoteConfigValues)
        .Op("FetchComplete", &remoteConfigScript::FetchComplete);
}

} // namespace rb
