#pragma once
// The subset of VAST 4 the ad client reads: an InLine ad with a Linear creative, its Duration,
// one picture MediaFile (PNG or JPEG) shown for that duration, Impression and Tracking addresses
// (start, firstQuartile, midpoint, thirdQuartile, complete, close), ClickThrough. A VAST document
// without an Ad is "no fill". Anything else (not XML, not VAST, a Wrapper, no Linear creative, no
// picture among the media files, a bad duration) is an error with a message that says which.
#include <string>
#include <string_view>

#include "host/sdk/AdSource.h"

namespace rb::ads {

struct VastAd {
    AdCreative creative; // imagePath left empty: mediaUrl says where the picture is
    std::string mediaUrl;
    std::string mediaType; // "image/png" or "image/jpeg"
};

struct VastResult {
    enum class Kind { Ad, NoAd, Error } kind = Kind::Error;
    VastAd ad;
    std::string error;
};

VastResult ParseVast(std::string_view xml);

// "HH:MM:SS" or "HH:MM:SS.mmm"; false for anything else.
bool ParseVastDuration(std::string_view text, double& seconds);

} // namespace rb::ads
