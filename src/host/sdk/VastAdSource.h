#pragma once
// The ad client's real source: VAST documents, asked of an ad server over HTTP, or read from the
// game's house ads when no server is set. Both go through the same parsing, and the picture a
// document names is checked (a PNG or a JPEG, within the size cap) before an ad counts as filled.
// Fetch and Beacon run on the network's worker thread.
//
// Server: GET <server>?unit=<unit id>&format=<banner|interstitial|rewarded|appopen> answers a
// VAST document (an empty <VAST/> is no fill; HTTP 204 too). Media and beacons must be http(s).
// House ads: <houseDir>/index.json maps a unit id (or, failing that, a format name) to a list of
// VAST files in that folder, served in turn; their MediaFiles name pictures in the folder.
#include <atomic>
#include <map>
#include <mutex>
#include <string>

#include "host/sdk/AdSource.h"
#include "host/sdk/HttpClient.h"

namespace rb::ads {

class VastAdSource final : public IAdSource {
public:
    struct Options {
        std::string server;   // empty: house ads
        std::string houseDir; // the house ads' folder
        std::string cacheDir; // where downloaded pictures are kept
        double timeoutSeconds = 4;
        std::size_t maxDocumentBytes = 256u << 10;
        std::size_t maxMediaBytes = 4u << 20;
    };
    explicit VastAdSource(Options options);

    AdAnswer Fetch(AdFormat format, const std::string& unit) override;
    void Beacon(const std::string& url) override;

    int beaconsSent() const { return beaconsSent_; }

private:
    AdAnswer FromServer(AdFormat format, const std::string& unit);
    AdAnswer FromHouse(AdFormat format, const std::string& unit);
    AdAnswer Finish(struct VastResult&& vast, bool house);

    Options options_;
    std::mutex mutex_; // the house rotation: both networks' workers may share a source
    std::map<std::string, std::size_t> turn_;
    std::atomic<int> beaconsSent_{0};
    std::atomic<unsigned> downloads_{0};
};

// A PNG or JPEG by its first bytes; "" for anything else.
std::string PictureTypeOf(std::string_view bytes);

} // namespace rb::ads
