// Every level's whole `ridgeback autoplay` process, as a player's machine would run it: the
// program starting, opening its store and the level scene, the autopilot's ride to the result,
// and the exit. Figure: game seconds ridden per wall second of the process (times real time).
//   BM_AutoplayProcess/<mode>/<level>  mode 0 Sky, 1 Water. Goal: at least 1,000x real time for
//                                      every level. Each run's figure is kept: the minimum, median
//                                      and maximum over the runs are printed beside the goal.
// Run it pinned to one core (`taskset -c N`) for figures that compare across machines' loads.
//
// RIDGEBACK_AUTOPLAY_BINARY=PATH times another build's binary instead of this tree's (before and
// after figures from one benchmark, alternated run by run). --smoke rides Sky 1 once, to prove it
// still runs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "state/Keys.h"

extern char** environ;

namespace rb::bench {
namespace {

constexpr double kGoal = 1000; // times real time

struct Ride {
    bool ok = false;
    double gameSeconds = 0, wallSeconds = 0;
    std::string result;
};

// Runs the binary once and reads its one JSON line.
Ride RunAutoplay(const std::string& level) {
    Ride ride;
    int out[2];
    if (pipe(out) != 0) return ride;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const char* other = std::getenv("RIDGEBACK_AUTOPLAY_BINARY");
    std::string binary = other && *other ? other : RIDGEBACK_BINARY, command = "autoplay", arg = level;
    char* argv[] = {binary.data(), command.data(), arg.data(), nullptr};
    const auto t0 = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string text;
    char buffer[512];
    for (ssize_t n; spawned == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;)
        text.append(buffer, static_cast<std::size_t>(n));
    close(out[0]);
    int status = 0;
    if (spawned != 0 || waitpid(pid, &status, 0) != pid) return ride;
    ride.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const nlohmann::json line = nlohmann::json::parse(text, nullptr, false);
    if (!line.is_object() || !line.contains("time") || !line["time"].is_number()) return ride;
    ride.gameSeconds = line["time"].get<double>();
    ride.result = line.value("result", "");
    ride.ok = true;
    return ride;
}

void BM_AutoplayProcess(benchmark::State& state) {
    const bool water = state.range(0) == 1;
    const std::string level = (water ? "water:" : "sky:") + std::to_string(state.range(1));
    std::vector<double> times;
    bool complete = true;
    for (auto _ : state) {
        const Ride r = RunAutoplay(level);
        if (!r.ok) {
            state.SkipWithError(("ridgeback autoplay " + level + " printed no result").c_str());
            return;
        }
        complete = complete && r.result == "complete";
        times.push_back(r.gameSeconds / r.wallSeconds);
        state.SetIterationTime(r.wallSeconds);
    }
    std::sort(times.begin(), times.end());
    state.counters["x_min"] = times.front();
    state.counters["x_median"] = times[times.size() / 2];
    state.counters["x_max"] = times.back();
    state.counters["goal_min_x"] = kGoal;
    state.counters["complete"] = complete ? 1 : 0;
}

} // namespace
} // namespace rb::bench

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool smoke) {
        auto* b = benchmark::RegisterBenchmark("BM_AutoplayProcess", rb::bench::BM_AutoplayProcess)
                      ->ArgNames({"water", "level"})
                      ->UseManualTime()
                      ->Unit(benchmark::kMillisecond);
        if (smoke) {
            b->Args({0, 1})->Iterations(1);
            return;
        }
        for (int level = 1; level <= rb::kSkyLevels; ++level)
            b->Args({0, level});
        for (int level = 1; level <= rb::kWaterLevels; ++level)
            b->Args({1, level});
        b->Iterations(5);
    });
}
