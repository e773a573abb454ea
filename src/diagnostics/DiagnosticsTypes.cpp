/*
 * Registers the frame-rate components once per registry, with "FPSDisplay" as the mark that all
 * three are in.
 */
#include "diagnostics/FPSDisplay.h"
#include "diagnostics/Fps.h"
#include "diagnostics/FrameRateOverlays.h"
#include "platform/core/Reflect.h"

namespace rb {

void RegisterDiagnosticsTypes(TypeRegistry& r) {
    if (r.Find("FPSDisplay")) return;
    reflect::Component<FPSDisplay>(r, "FPSDisplay").Field("deltaTime", &FPSDisplay::deltaTime);
    reflect::Component<Fps>(r, "Fps").Field("label", &Fps::label).Field("count", &Fps::count);
    // Toggle is entered as an operation, beside the plain field it accompanies.
    reflect::Component<FrameRateOverlays>(r, "FrameRateOverlays")
        .Field("shown", &FrameRateOverlays::shown)
        .Op("Toggle", &FrameRateOverlays::Toggle);
}

} // namespace rb
