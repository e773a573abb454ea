/*
 * Runs frames on the runtime and reads the Time clocks after each one to tell when a wait is over:
 * RunFor goes by unscaled time, RunForGameTime by scaled time.
 */
#include "host/headless/HeadlessHost.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/Runtime.h"
#include "platform/core/Time.h"

namespace rb {

HeadlessHost::HeadlessHost(Runtime& runtime, double frameDt) : runtime_(runtime), frameDt_(frameDt) {
    assert(frameDt > 0 && std::isfinite(frameDt) && "a frame lasts a positive time");
}

double HeadlessHost::Slack(double seconds) {
    // A 1 s wait may end 1e-7 s short, a 600 s wait 6e-5 s short; without this, rounding could
    // cost a wait one frame more.
    return 1e-7 * std::max(1.0, std::abs(seconds));
}

void HeadlessHost::Step() {
    runtime_.Frame(static_cast<float>(frameDt_));
    ++framesRun_;
}

void HeadlessHost::RunFrames(uint64_t count) {
    for (uint64_t i = 0; i < count; ++i)
        Step();
}

uint64_t HeadlessHost::RunFor(double seconds) {
    const double start = Time::unscaledTime;
    const double slack = Slack(seconds);
    uint64_t frames = 0;
    while (Time::unscaledTime - start + slack < seconds) {
        Step();
        ++frames;
    }
    return frames;
}

HeadlessHost::GameTimeResult HeadlessHost::RunForGameTime(double seconds, double maxStallSeconds) {
    const double start = Time::time;
    const double slack = Slack(seconds);
    double stalled = 0;
    while (Time::time - start + slack < seconds) {
        const double before = Time::time;
        Step();
        if (Time::time > before) {
            stalled = 0;
        } else {
            // A frame that moves the game clock starts the count afresh, so a slow time scale is
            // no stall.
            stalled += Time::unscaledDeltaTime;
            if (stalled + Slack(maxStallSeconds) >= maxStallSeconds) return GameTimeResult::Stalled;
        }
    }
    return GameTimeResult::Done;
}

} // namespace rb
