#pragma once
// Where an ad network's answers come from: an ad server spoken to over HTTP, the game's house
// ads, or a script (the scenario runner, tests). Fetch and Beacon run on the network's worker
// thread; an implementation must be safe to call there while the main thread uses its own
// setters.
#include <string>
#include <vector>

#include "platform/sdk/AdsSdk.h"

namespace rb::ads {

// What a served ad shows and reports: one picture for a duration, the addresses to ping as it is
// seen, and where a click goes.
struct AdCreative {
    std::string adId;
    std::string title;     // the card's caption
    std::string imagePath; // a PNG or JPEG file on disk; empty: the card draws its caption only
    double durationSeconds = 5.0;
    std::string clickThrough; // opened on a click; empty: none
    std::vector<std::string> impressions;
    // Tracking events by name: start, firstQuartile, midpoint, thirdQuartile, complete, close.
    std::vector<std::pair<std::string, std::string>> tracking;
    int64_t valueMicros = 0; // paid value reported at the impression; 0: no paid event
};

struct AdAnswer {
    enum class Kind { Fill, NoFill, Error };
    Kind kind = Kind::NoFill;
    std::string error; // Error: the message the load-failed callback carries
    AdCreative creative;

    static AdAnswer Fill(AdCreative c) { return {Kind::Fill, {}, std::move(c)}; }
    static AdAnswer NoFill() { return {}; }
    static AdAnswer Failure(std::string message) { return {Kind::Error, std::move(message), {}}; }
};

class IAdSource {
public:
    virtual ~IAdSource() = default;
    // `unit`: the ads SDK's unit id or the second network's placement id.
    virtual AdAnswer Fetch(AdFormat format, const std::string& unit) = 0;
    // Reports one tracking address (impression, quartiles, close); failures are dropped.
    virtual void Beacon(const std::string& url) { (void)url; }
};

} // namespace rb::ads
