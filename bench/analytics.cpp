// Analytics on the frame thread: what logging one event costs the frame (the write to the queue
// file happens on the queue's own thread), measured as a level logs them, a few per frame handed
// over at the frame's end. Goal: under 2 µs per event on the main thread, printed beside it.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "BenchMain.h"
#include "host/sdk/AnalyticsQueue.h"

namespace {

// A queue file of its own for one run, removed after.
struct ScratchQueue {
    ScratchQueue() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgeback-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        dir = pattern;
        rb::AnalyticsQueue::Options o;
        o.file = dir / "analytics.db";
        queue = rb::AnalyticsQueue::Open(o);
        if (!queue) std::abort();
    }
    ~ScratchQueue() {
        queue.reset();
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::unique_ptr<rb::AnalyticsQueue> queue;
};

// One iteration is one frame: `range(0)` events logged, then the frame's hand-over.
void BM_LogEventFromFrame(benchmark::State& state) {
    constexpr double kGoalUs = 2.0;
    const int perFrame = static_cast<int>(state.range(0));
    ScratchQueue q;
    std::int64_t events = 0;
    double mainThreadUs = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < perFrame; ++i)
            q.queue->LogEvent("GM_SkyMode_LevelComplete_12");
        q.queue->EndFrame();
        mainThreadUs +=
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        events += perFrame;
    }
    q.queue->Flush(); // the writer's work, outside the measured frames
    const double perEvent = events ? mainThreadUs / static_cast<double>(events) : 0;
    state.counters["us_per_event"] = perEvent;
    state.counters["goal_us"] = kGoalUs;
    state.counters["met"] = perEvent < kGoalUs ? 1 : 0;
    state.SetItemsProcessed(events);
}

} // namespace

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool) {
        benchmark::RegisterBenchmark("BM_LogEventFromFrame", BM_LogEventFromFrame)->Arg(1)->Arg(4);
    });
}
