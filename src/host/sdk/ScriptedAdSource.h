#pragma once
// An ad source that answers as it is told: per format of the ads SDK and per placement of the
// second network, fill (a plain card made for the request), no fill, or an error with a message.
// Everything fills until told otherwise. The scenario runner's `sdk` commands and the tests drive
// it; beacons are recorded in order.
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "host/sdk/AdSource.h"

namespace rb::ads {

class ScriptedAdSource : public IAdSource {
public:
    void SetAnswer(AdFormat format, AdAnswer::Kind kind, std::string error = {});
    void SetPlacementAnswer(const std::string& placement, AdAnswer::Kind kind, std::string error = {});

    AdAnswer Fetch(AdFormat format, const std::string& unit) override;
    void Beacon(const std::string& url) override;

    std::vector<std::string> beacons() const;
    int fetches() const;

    // The card a fill carries: captioned with the format, 5 s long (rewarded: 15 s), with a
    // beacon for every tracking event under "scripted://<unit>/<event>".
    static AdCreative CardFor(AdFormat format, const std::string& unit);

private:
    struct Rule {
        AdAnswer::Kind kind = AdAnswer::Kind::Fill;
        std::string error;
    };
    mutable std::mutex mutex_;
    std::map<AdFormat, Rule> formats_;
    std::map<std::string, Rule> placements_;
    std::vector<std::string> beacons_;
    int fetches_ = 0;
};

} // namespace rb::ads
