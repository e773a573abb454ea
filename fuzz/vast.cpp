// Fuzz target: any answer of an ad server is read as a VAST ad, no fill or an error with a
// message, never a crash; an ad always names a picture to fetch and a duration that is a number.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "host/sdk/Vast.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const rb::ads::VastResult r = rb::ads::ParseVast(std::string_view(reinterpret_cast<const char*>(data), size));
    if (r.kind == rb::ads::VastResult::Kind::Ad &&
        (r.ad.mediaUrl.empty() || !std::isfinite(r.ad.creative.durationSeconds)))
        std::abort();
    if (r.kind == rb::ads::VastResult::Kind::Error && r.error.empty()) std::abort();
    return 0;
}
