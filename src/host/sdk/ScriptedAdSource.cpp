/*
 * Answers ad requests from rules set beforehand and contacts no server. The setters store a rule,
 * Fetch looks one up and turns it into an answer, and Beacon appends to a list that can be read
 * back later. One mutex guards the rules, the counter and the list, so a worker may fetch while
 * another thread changes rules or reads results.
 */
#include "host/sdk/ScriptedAdSource.h"

namespace rb::ads {

void ScriptedAdSource::SetAnswer(AdFormat format, AdAnswer::Kind kind, std::string error) {
    std::lock_guard lock(mutex_);
    formats_[format] = {kind, std::move(error)};
}

void ScriptedAdSource::SetPlacementAnswer(const std::string& placement, AdAnswer::Kind kind,
                                          std::string error) {
    std::lock_guard lock(mutex_);
    placements_[placement] = {kind, std::move(error)};
}

AdAnswer ScriptedAdSource::Fetch(AdFormat format, const std::string& unit) {
    Rule rule;
    {
        std::lock_guard lock(mutex_);
        ++fetches_;
        // A placement rule beats the format's: with NoFill set for "p1" and Error for its format,
        // "p1" answers NoFill. With neither, the default Rule stands, which is a fill.
        if (auto p = placements_.find(unit); p != placements_.end())
            rule = p->second;
        else if (auto f = formats_.find(format); f != formats_.end())
            rule = f->second;
    }
    // The rule was copied under the lock, so the card is built without holding it.
    switch (rule.kind) {
    case AdAnswer::Kind::Fill:
        return AdAnswer::Fill(CardFor(format, unit));
    case AdAnswer::Kind::NoFill:
        return AdAnswer::NoFill();
    case AdAnswer::Kind::Error:
        return AdAnswer::Failure(rule.error);
    }
    return AdAnswer::NoFill();
}

void ScriptedAdSource::Beacon(const std::string& url) {
    std::lock_guard lock(mutex_);
    beacons_.push_back(url);
}

std::vector<std::string> ScriptedAdSource::beacons() const {
    std::lock_guard lock(mutex_);
    return beacons_;
}

int ScriptedAdSource::fetches() const {
    std::lock_guard lock(mutex_);
    return fetches_;
}

AdCreative ScriptedAdSource::CardFor(AdFormat format, const std::string& unit) {
    AdCreative c;
    c.adId = "scripted-" + unit;
    c.title = "Ridgeback " + std::string(FormatName(format));
    c.durationSeconds = format == AdFormat::Rewarded ? 15.0 : 5.0;
    const std::string base = "scripted://" + unit + "/";
    c.impressions = {base + "impression"};
    for (const char* e : {"start", "firstQuartile", "midpoint", "thirdQuartile", "complete", "close"})
        c.tracking.emplace_back(e, base + e);
    return c;
}

} // namespace rb::ads
