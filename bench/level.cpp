// Level play costs, on the shipped level scenes (the six vehicles, the ride display, the course of
// the stored level):
//   BM_LevelSecond/<water>/<level>  one second of game time of a level being ridden (its 50
//                         frames of 0.02 s with their physics steps), beside fifty steps of a bare
//                         Bullet world holding the same shapes, copied from the live world at the
//                         start of that second, in the same run. Figures: ratio (our frames over
//                         bare Bullet), goal at most 1.0; with_autopilot (our frames plus the
//                         autopilot's thinking over bare Bullet), goal at most 1.0; each printed
//                         beside its goal. Sky 1, 15, 30 and Water 1, 10.
//                         Seconds take turns: one timed as a whole (two clock reads, as the bare
//                         world's fifty steps are) gives with_autopilot; the next, timed frame by
//                         frame, gives the autopilot's share of it (ratio is with_autopilot less
//                         that share). Three clock reads a frame would otherwise count against
//                         our side only: about 2% of a bare second on this machine.
//                         The bike's ray-cast vehicle is a Bullet object our world steps (its
//                         controller updates it every physics step), so the bare world steps the
//                         same vehicle too: same wheels on its copy of the chassis, added as a
//                         Bullet action with Bullet's default vehicle ray caster.
//   BM_SkyLevelAutopilot  the autopilot's whole ride of a Sky level in this process, in game
//                         seconds per wall second. Goal: at least 600x real time on one core.
//                         (bench_autoplay times the whole `ridgeback autoplay` process.)
//   BM_SkySceneLoad       opening the Sky scene: its stored level's course built, the others
//                         left as data. Goal: under 5 ms.
//   BM_SkySceneLoadWhole  the Sky scene with all 30 courses built. Goal: under 100 ms.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>

#include "BenchMain.h"
#include "app/App.h"
#include "app/autopilot/Autopilot.h"
#include "host/headless/HeadlessHost.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/store/PrefStore.h"
#include "ride/InputControls.h"

namespace rb::bench {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kSkyScene = 1, kWaterScene = 2;
constexpr float kFrame = 0.02f; // one physics step per frame

double Micros(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::micro>(b - a).count();
}

// A level loaded and handed to the autopilot.
struct LevelRide {
    std::unique_ptr<App> app;
    std::unique_ptr<HeadlessHost> host;
    std::unique_ptr<Autopilot> pilot;
    bool water = false;

    LevelRide(bool inWater, int level) : water(inWater) {
        AppOptions o;
        o.memoryStore = true;
        app = std::make_unique<App>(o);
        PrefStore::SetInt(water ? "clevel" : "level", level - 1);
        if (!app->runtime().LoadNow(water ? kWaterScene : kSkyScene).empty()) return;
        host = std::make_unique<HeadlessHost>(app->runtime(), kFrame);
        host->Step();
        InputControls* controls = nullptr;
        app->runtime().ForEachObject([&](GameObject& g) {
            if (!controls && g.activeInHierarchy())
                if (auto* c = g.GetComponent<InputControls>()) controls = c;
        });
        if (controls) pilot = std::make_unique<Autopilot>(*controls);
    }
    bool ok() const { return static_cast<bool>(pilot); }
    LevelController* Controller() const {
        return water ? static_cast<LevelController*>(Gamemanager1::instance.get())
                     : Gamemanager::instance.get();
    }
    bool Over() const {
        const LevelController* gm = Controller();
        if (!gm) return true;
        auto shown = [](const Ref<GameObject>& p) { return p && p->activeInHierarchy(); };
        return shown(gm->panelGameCompleat) || shown(gm->panelGamefail);
    }
    void Frame() {
        const LevelController* gm = Controller();
        if (gm && !(gm->loadongPanel && gm->loadongPanel->activeInHierarchy())) pilot->Drive();
        host->Step();
    }
};

void BM_LevelSecond(benchmark::State& state) {
    const bool water = state.range(0) == 1;
    const int level = static_cast<int>(state.range(1));
    auto ride = std::make_unique<LevelRide>(water, level);
    if (!ride->ok()) {
        state.SkipWithError("the level scene did not load");
        return;
    }
    auto warm = [&] {
        for (int i = 0; i < 150; ++i) // 3 s: placed, off the line, up to speed
            ride->Frame();
    };
    warm();
    std::unique_ptr<BareBulletWorld> bare;
    double whole = 0, theirsWhole = 0;      // seconds timed as a whole, and their bare seconds
    double ours = 0, pilot = 0, theirs = 0; // seconds timed frame by frame
    bool byFrame = false;
    for (auto _ : state) {
        state.PauseTiming();
        if (ride->Over()) {
            bare.reset();
            ride.reset(); // one App at a time
            ride = std::make_unique<LevelRide>(water, level);
            warm();
        }
        // Copied afresh for every second, so that both worlds step the same second. A copy kept
        // on would not: its bike, steered by nobody, leaves the course within seconds and then
        // lies asleep, and a riding level would be compared with a world at rest. The copy's
        // first step, which finds its pairs and makes their contact caches, is left out of the
        // timing: the live world made those long ago.
        bare.reset();
        bare = std::make_unique<BareBulletWorld>(ride->app->physics());
        bare->Step(kFrame);
        state.ResumeTiming();
        const LevelController* gm = ride->Controller();
        if (byFrame) {
            for (int f = 0; f < 50; ++f) {
                const auto t0 = Clock::now();
                if (gm) ride->pilot->Drive();
                const auto t1 = Clock::now();
                ride->host->Step();
                const auto t2 = Clock::now();
                pilot += Micros(t0, t1);
                ours += Micros(t1, t2);
            }
        } else {
            const auto t0 = Clock::now();
            for (int f = 0; f < 50; ++f) {
                if (gm) ride->pilot->Drive();
                ride->host->Step();
            }
            whole += Micros(t0, Clock::now());
        }
        const auto t3 = Clock::now();
        for (int s = 0; s < 50; ++s)
            bare->Step(kFrame);
        (byFrame ? theirs : theirsWhole) += Micros(t3, Clock::now());
        byFrame = !byFrame;
    }
    // Per timed second, of each kind.
    const double n = static_cast<double>(state.iterations());
    const double nWhole = std::ceil(n / 2), nByFrame = std::floor(n / 2);
    const double share = ours + pilot > 0 ? pilot / (ours + pilot) : 0; // the autopilot's share
    const double withAutopilot = theirsWhole > 0 ? whole / theirsWhole : 0;
    state.counters["ours_us"] = nByFrame > 0 ? ours / nByFrame : 0;
    state.counters["autopilot_us"] = nByFrame > 0 ? pilot / nByFrame : 0;
    state.counters["bare_us"] = theirsWhole / nWhole;
    state.counters["whole_us"] = whole / nWhole;
    state.counters["ratio"] = withAutopilot * (1 - share);
    state.counters["with_autopilot"] = withAutopilot;
    state.counters["goal_max_ratio"] = 1.0;
    state.counters["objects"] = static_cast<double>(ride->app->physics().objectCount());
    state.counters["bare_objects"] = static_cast<double>(bare->objectCount());
}

void BM_SkyLevelAutopilot(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    double game = 0, wall = 0;
    int completed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        LevelRide ride(false, level);
        if (!ride.ok()) {
            state.SkipWithError("the Sky scene did not load");
            return;
        }
        const double start = Time::time;
        state.ResumeTiming();
        const auto t0 = Clock::now();
        while (!ride.Over() && Time::time - start < 240)
            ride.Frame();
        wall += std::chrono::duration<double>(Clock::now() - t0).count();
        game += Time::time - start;
        completed += ride.Over() ? 1 : 0;
    }
    state.counters["game_s"] = game / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wall > 0 ? game / wall : 0;
    state.counters["completed"] = completed;
    state.counters["goal_min_x"] = 600;
}

void BM_SkySceneLoad(benchmark::State& state) {
    AppOptions o;
    o.memoryStore = true;
    App app(o);
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        const std::string e = app.runtime().LoadNow(kSkyScene);
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
    }
    state.counters["load_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["goal_max_ms"] = 5;
}

void BM_SkySceneLoadWhole(benchmark::State& state) {
    AppOptions o;
    o.memoryStore = true;
    App app(o);
    double ms = 0;
    for (auto _ : state) {
        const auto t0 = Clock::now();
        std::string e = app.runtime().LoadNow(kSkyScene);
        if (e.empty()) e = SceneLoader::BuildDeferred(app.runtime().activeScene()).message();
        ms += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
    }
    state.counters["load_ms"] = ms / static_cast<double>(state.iterations());
    state.counters["goal_max_ms"] = 100;
}

} // namespace
} // namespace rb::bench

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool smoke) {
        auto* a = benchmark::RegisterBenchmark("BM_LevelSecond", rb::bench::BM_LevelSecond)
                      ->ArgNames({"water", "level"});
        auto* b = benchmark::RegisterBenchmark("BM_SkyLevelAutopilot", rb::bench::BM_SkyLevelAutopilot);
        auto* c = benchmark::RegisterBenchmark("BM_SkySceneLoad", rb::bench::BM_SkySceneLoad);
        auto* d = benchmark::RegisterBenchmark("BM_SkySceneLoadWhole", rb::bench::BM_SkySceneLoadWhole);
        for (auto* x : {a, b, c, d})
            x->Unit(benchmark::kMillisecond);
        if (smoke) {
            a->Args({0, 1});
            b->Arg(1);
            for (auto* x : {a, b, c, d})
                x->Iterations(1);
        } else {
            a->Args({0, 1})->Args({0, 15})->Args({0, 30})->Args({1, 1})->Args({1, 10})->MinTime(1.0);
            b->Arg(1)->Arg(15)->Arg(30)->Iterations(3);
            c->Iterations(10);
            d->Iterations(10);
        }
    });
}
