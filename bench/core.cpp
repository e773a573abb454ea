// Runtime core costs: per-frame dispatch (beside a plain loop of virtual calls over the same
// objects, in the same run; goal: within 3x), routines waiting and resuming, and loading a large
// scene file (goal: 5,000 objects under 50 ms).
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "BenchMain.h"
#include "platform/core/Reflect.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "support/World.h"

namespace rb::bench {
namespace {

struct Tick : Component {
    int n = 0;
    void Update() override { ++n; }
};

// The baseline: the same components, called through a bare loop of virtual calls.
std::vector<Component*> Collect(Scene& s) {
    std::vector<Component*> out;
    s.ForEachObject([&](GameObject& o) { out.push_back(o.GetComponent<Tick>()); });
    return out;
}

// Field values a course piece might carry, for the scene-file benchmark.
struct Piece : Component {
    float speed = 0;
    int kind = 0;
    Vector3 offset{};
    Ref<GameObject> link;
};

void RegisterBenchTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    reflect::Component<Piece>(TypeRegistry::Get(), "BenchPiece")
        .Field("speed", &Piece::speed)
        .Field("kind", &Piece::kind)
        .Field("offset", &Piece::offset)
        .Field("link", &Piece::link);
}

void BM_FrameDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::World w([n](Scene& s) {
        for (int i = 0; i < n; ++i)
            s.CreateObject("T")->AddComponent<Tick>();
    });
    w.Frames(3);
    for (auto _ : state)
        w.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_PlainVirtualLoop(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::World w([n](Scene& s) {
        for (int i = 0; i < n; ++i)
            s.CreateObject("T")->AddComponent<Tick>();
    });
    std::vector<Component*> objects = Collect(w.scene());
    for (auto _ : state) {
        for (Component* o : objects)
            o->Update();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

// Both in one benchmark, so the ratio comes from the same moment of the same run.
void BM_DispatchRatio(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::World w([n](Scene& s) {
        for (int i = 0; i < n; ++i)
            s.CreateObject("T")->AddComponent<Tick>();
    });
    std::vector<Component*> plain = Collect(w.scene());
    w.Frames(3);
    using Clock = std::chrono::steady_clock;
    Clock::duration ours{}, bare{};
    for (auto _ : state) {
        auto t0 = Clock::now();
        w.Frame();
        auto t1 = Clock::now();
        for (Component* o : plain)
            o->Update();
        benchmark::ClobberMemory();
        auto t2 = Clock::now();
        ours += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() > 0 ? double(ours.count()) / double(bare.count()) : 0.0;
}

Routine WaitLong() {
    for (;;)
        co_await Wait(1e6f);
}
Routine EveryFrame() {
    for (;;)
        co_await NextFrame();
}

// Routines all waiting, none due: the cost of a frame that only checks them.
void BM_RoutinesWaiting(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::World w;
    auto* owner = w.Create("Owner")->AddComponent<Tick>();
    w.Frame();
    for (int i = 0; i < n; ++i)
        owner->StartRoutine(WaitLong());
    w.Frames(2);
    for (auto _ : state)
        w.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}

// Routines all resuming every frame: the resume cost per routine.
void BM_RoutinesResuming(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    test::World w;
    auto* owner = w.Create("Owner")->AddComponent<Tick>();
    w.Frame();
    for (int i = 0; i < n; ++i)
        owner->StartRoutine(EveryFrame());
    w.Frames(2);
    for (auto _ : state)
        w.Frame();
    state.SetItemsProcessed(state.iterations() * n);
}

std::string SceneText(int objects) {
    // Groups of ten under a parent, each piece with fields and a reference to its group.
    Json list = Json::array();
    for (int g = 0; g * 10 < objects; ++g) {
        Json group{{"name", "G" + std::to_string(g)}, {"position", {g, 0, 0}}, {"children", Json::array()}};
        for (int i = 0; i < 9 && g * 10 + 1 + i < objects; ++i)
            group["children"].push_back(
                {{"name", "P" + std::to_string(i)},
                 {"position", {0, i, 0}},
                 {"rotation", {0, 15 * i, 0}},
                 {"components",
                  {{{"type", "BenchPiece"},
                    {"fields", {{"speed", 1.5}, {"kind", i}, {"offset", {1, 2, 3}}, {"link", ".."}}}}}}});
        list.push_back(std::move(group));
    }
    return Json{{"objects", list}}.dump();
}

void BM_LoadSceneFile(benchmark::State& state) {
    RegisterBenchTypes();
    const int n = static_cast<int>(state.range(0));
    std::string path = (std::filesystem::temp_directory_path() / "ridgeback-bench-scene.json").string();
    {
        std::FILE* f = std::fopen(path.c_str(), "w");
        std::string text = SceneText(n);
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    test::World w;
    int index = w.runtime().buildList().Add({"Big", path, {}});
    for (auto _ : state) {
        std::string error = w.runtime().LoadNow(index);
        if (!error.empty()) state.SkipWithError(error.c_str());
    }
    state.counters["objects"] = static_cast<double>(w.scene().objectCount());
    std::filesystem::remove(path);
}

} // namespace
} // namespace rb::bench

int main(int argc, char** argv) {
    using namespace rb::bench;
    return Main(argc, argv, [](bool smoke) {
        const int64_t many = smoke ? 100 : 10000;
        benchmark::RegisterBenchmark("BM_FrameDispatch", BM_FrameDispatch)->Arg(many);
        benchmark::RegisterBenchmark("BM_PlainVirtualLoop", BM_PlainVirtualLoop)->Arg(many);
        benchmark::RegisterBenchmark("BM_DispatchRatio", BM_DispatchRatio)->Arg(many);
        benchmark::RegisterBenchmark("BM_RoutinesWaiting", BM_RoutinesWaiting)->Arg(many);
        benchmark::RegisterBenchmark("BM_RoutinesResuming", BM_RoutinesResuming)->Arg(many);
        benchmark::RegisterBenchmark("BM_LoadSceneFile", BM_LoadSceneFile)
            ->Arg(smoke ? 100 : 5000)
            ->Unit(benchmark::kMillisecond);
    });
}
