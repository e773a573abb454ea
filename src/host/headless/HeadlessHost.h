#pragma once
// The headless host: no window, no sound. It runs whole frames of a fixed duration back to back,
// as fast as the machine allows, so a minute of play takes as long as its frames take to compute.
// The scenario runner, the demo and the benchmarks drive the runtime through it.
#include <cstdint>

namespace rb {

class Runtime;

class HeadlessHost {
public:
    // frameDt: seconds of unscaled time per frame (> 0).
    explicit HeadlessHost(Runtime& runtime, double frameDt = 1.0 / 60.0);

    double frameDt() const { return frameDt_; }
    // Frames run by this host so far.
    uint64_t framesRun() const { return framesRun_; }

    void Step();
    void RunFrames(uint64_t count);
    // Whole frames until at least `seconds` of unscaled time have passed; returns the frames run.
    uint64_t RunFor(double seconds);

    enum class GameTimeResult { Done, Stalled };
    // Whole frames until at least `seconds` of scaled game time have passed. Gives up with
    // Stalled when the game time stands still (time scale 0) for `maxStallSeconds` of unscaled
    // time in a row.
    GameTimeResult RunForGameTime(double seconds, double maxStallSeconds = 600.0);

    // Runs frames until done() holds (checked before each frame) or maxFrames have run; returns
    // whether done() held.
    template <class Pred>
    bool RunUntil(Pred done, uint64_t maxFrames) {
        for (uint64_t i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            Step();
        }
        return done();
    }

    // Waits accept times that fall short by float rounding of the accumulated frame times: the
    // runtime sums float frame durations into double clocks, so 60 frames of 1/60 s may read
    // 0.99999999 s. Relative to the wait, with a floor for short waits.
    static double Slack(double seconds);

private:
    Runtime& runtime_;
    double frameDt_;
    uint64_t framesRun_ = 0;
};

} // namespace rb
