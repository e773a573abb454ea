#pragma once
// Where the game finds the SDKs the host installed. Not owned: an installer keeps each alive
// until it installs another one or null. Main thread only.
#include <string>

namespace rb {
namespace ads {
class IAdsSdk;
class ISecondAdNetwork;
class IConsentSdk;

// The ad placements of this build (settings): the ads SDK's seven unit ids and the second
// network's game id and test-mode flag. The ad controller takes each that its scene object
// leaves empty from here.
struct AdPlacements {
    std::string TopBannerID, TopLeftBannerID, RectBannerID;
    std::string InterstitialID, InterstitialIDRes, RewardedID, AppOpenID;
    std::string GAME_ID;
    bool testMode = true;
};
} // namespace ads

struct Sdks {
    static inline const ads::AdPlacements* placements = nullptr;
    static inline ads::IAdsSdk* ads = nullptr;
    static inline ads::ISecondAdNetwork* second = nullptr;
    static inline ads::IConsentSdk* consent = nullptr;
};

} // namespace rb
