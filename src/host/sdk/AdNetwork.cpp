#include "host/sdk/AdNetwork.h"

namespace rb::ads {

// Even without a latency a load waits for the next frame's Tick: what a frame requests it sees
// answered from the next frame on, never halfway through its own steps.
void AdNetwork::ScheduleLoad(std::function<void()> job) {
    held_.push_back({now_ + latency_, std::move(job)});
}

void AdNetwork::Tick(double unscaledNow) {
    now_ = unscaledNow;
    if (held_.empty()) return;
    // In the order requested; a wait is met with a little slack, as the runner's waits are.
    std::size_t kept = 0;
    for (Held& h : held_) {
        if (h.due <= now_ + 1e-7)
            worker_.Post(std::move(h.job));
        else
            held_[kept++] = std::move(h);
    }
    held_.resize(kept);
}

void AdNetwork::Beacons(std::vector<std::string> urls) {
    if (urls.empty()) return;
    worker_.Post([this, urls = std::move(urls)] {
        for (const std::string& url : urls)
            source_.Beacon(url);
    });
}

std::vector<std::string> TrackingFor(const AdCreative& creative, std::string_view event) {
    std::vector<std::string> urls;
    for (const auto& [name, url] : creative.tracking)
        if (name == event) urls.push_back(url);
    return urls;
}

} // namespace rb::ads
