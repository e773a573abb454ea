#pragma once
// The ad settings of a build: content/settings/ads.json, with <data dir>/ads.json over it (any
// key may be left out of either). See the content file for the keys.
#include <cstddef>
#include <string>

#include "platform/sdk/Sdks.h"

namespace rb::ads {

struct AdSettings {
    AdPlacements placements;
    std::string adsServer, secondServer; // empty: house ads
    double timeoutSeconds = 4;
    std::size_t maxDocumentBytes = 256u << 10;
    std::size_t maxMediaBytes = 4u << 20;
    std::string houseAdsDir; // absolute
};

// Reads the settings; a file that is missing is skipped, one that does not parse is reported in
// `error` (its values are then not used) and the rest still applies.
AdSettings LoadAdSettings(const std::string& contentDir, const std::string& dataDir, std::string& error);

} // namespace rb::ads
