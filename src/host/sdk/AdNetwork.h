#pragma once
// What both ad networks' clients share: the source of answers, the worker thread on which
// requests, beacons and callbacks run, the screen, and the latency that holds loads back (the
// scenario runner's `sdk latency`). Loads are handed to the worker by the first Tick (each frame's
// start) at which their latency has passed in unscaled time.
#include <functional>
#include <string>
#include <vector>

#include "host/sdk/AdScreen.h"
#include "host/sdk/AdSource.h"
#include "host/sdk/SdkWorker.h"

namespace rb::ads {

class AdNetwork {
public:
    AdNetwork(std::string name, IAdSource& source, AdScreen& screen)
        : name_(std::move(name)), source_(source), screen_(screen) {}

    const std::string& name() const { return name_; }
    IAdSource& source() { return source_; }
    AdScreen& screen() { return screen_; }
    SdkWorker& worker() { return worker_; }

    // Main thread. A load job: to the worker now, or once the latency has passed.
    void ScheduleLoad(std::function<void()> job);
    void SetLatency(double seconds) { latency_ = seconds; }
    double latency() const { return latency_; }
    // Main thread, each frame: hands over the loads whose latency has passed.
    void Tick(double unscaledNow);
    // Tracking addresses, on the worker, in the order given.
    void Beacons(std::vector<std::string> urls);
    // Blocks until the worker has nothing left to do.
    void WaitIdle() { worker_.WaitIdle(); }

private:
    struct Held {
        double due;
        std::function<void()> job;
    };
    std::string name_;
    IAdSource& source_;
    AdScreen& screen_;
    double latency_ = 0;
    double now_ = 0;
    std::vector<Held> held_;
    // Last: its thread stops before the rest goes.
    SdkWorker worker_;
};

// The tracking addresses a creative lists for one event.
std::vector<std::string> TrackingFor(const AdCreative& creative, std::string_view event);

} // namespace rb::ads
