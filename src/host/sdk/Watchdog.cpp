/*
 * Polls a heartbeat counter from its own thread and reports when the counter stops changing and
 * when it moves again. Start launches Run, which sleeps on a condition variable between polls; the
 * destructor sets the stop flag, wakes it and joins. The heartbeat is held by reference and must
 * outlive the watchdog.
 */
#include "host/sdk/Watchdog.h"

#include <cstdio>

#include "platform/core/Debug.h"

namespace rb {
namespace {

std::string Seconds(std::chrono::steady_clock::duration d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", std::chrono::duration<double>(d).count());
    return buf;
}

} // namespace

Watchdog::Watchdog(const Heartbeat& heartbeat, Report report, std::chrono::milliseconds limit,
                   std::chrono::milliseconds poll)
    : heartbeat_(heartbeat), report_(std::move(report)), limit_(limit), poll_(poll) {
    if (!report_) report_ = [](const std::string& line) { Debug::LogError(line); };
}

Watchdog::~Watchdog() {
    {
        // Setting the flag under the mutex keeps the wake-up from slipping between Run's test of
        // stop_ and its sleep.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void Watchdog::Start() {
    if (thread_.joinable()) return;
    thread_ = std::thread([this] { Run(); });
}

void Watchdog::Run() {
    using Clock = std::chrono::steady_clock;
    std::uint64_t lastBeats = heartbeat_.beats();
    // The baseline is the thread's start, so a loop that never beats is reported too.
    Clock::time_point lastTurn = Clock::now();
    bool stalled = false;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, poll_, [this] { return stop_; })) {
        const std::uint64_t beats = heartbeat_.beats();
        const Clock::time_point now = Clock::now();
        if (beats != lastBeats) {
            if (stalled)
                report_("main loop turns again after " + Seconds(now - lastTurn) + " s (scene \"" +
                        heartbeat_.scene() + "\", frame " + std::to_string(heartbeat_.frame()) + ")");
            stalled = false;
            lastBeats = beats;
            // This is when the change was noticed, so reported durations are only as fine as the
            // poll interval.
            lastTurn = now;
        } else if (!stalled && now - lastTurn > limit_) {
            stalled = true;
            report_("main loop not responding for " + Seconds(now - lastTurn) + " s (scene \"" +
                    heartbeat_.scene() + "\", frame " + std::to_string(heartbeat_.frame()) + ")");
        }
    }
}

} // namespace rb
