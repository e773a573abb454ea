// The desktop host on Mesa's software renderer (SDL's offscreen driver, no display):
//   Frame                  one 1280x720 frame of 2,000 mesh objects under a full ride UI, with
//                          the shadow map; counters: draw calls, objects, triangles (main pass and
//                          shadow map), peak memory (MB)
//   LevelFrame             one 1280x720 frame of a real level ridden by the autopilot (Sky 30,
//                          Water 10: the longest courses, with their sky, clouds or water),
//                          over the first five seconds of its ride after the loading pause;
//                          sky1Explosion: Sky 1 with the ridden vehicle's explosion going off
//                          again every half second (its flash, fireball, smoke and sparks)
//   StartToFirstFrame      a fresh `ridgeback screenshot` process, from its start to its first
//                          drawn frame (the PNG it writes afterwards is not counted) of a Sky
//                          level (scene 1) or the main menu (scene 0); with Mesa's shader cache
//                          warm (every start after the first) and cold (the first)
// Goals: frame median at most 16.6 ms on 2 cores, start-up under 0.3 s, peak memory under 150 MB.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchMain.h"
#include "app/App.h"
#include "app/autopilot/Autopilot.h"
#include "host/desktop/DesktopHost.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiSystem.h"
#include "ride/InputControls.h"
#include "support/World.h"

namespace rb {
namespace {

double PeakMegabytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_maxrss) / 1024.0; // kilobytes on Linux
}

double ProcessCpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The frame counters both frame benchmarks print: CPU of every thread per frame (the renderer's
// own included: steadier than wall time when other work shares the cores), what was drawn, and
// the process's peak memory.
void FrameCounters(benchmark::State& state, desktop::DesktopHost& host, double cpuBefore) {
    state.counters["processCpuMs"] = 1000.0 * (ProcessCpuSeconds() - cpuBefore) /
                                     static_cast<double>(std::max<int64_t>(state.iterations(), 1));
    state.counters["drawCalls"] = host.renderStats().drawCalls;
    state.counters["objects"] = host.renderStats().objects;
    state.counters["triangles"] = host.renderStats().triangles;
    state.counters["shadowTriangles"] = host.renderStats().shadowTriangles;
    state.counters["peakMB"] = PeakMegabytes();
}

void Element(GameObject* o, Vector2 anchor, Vector2 pos, Vector2 size) {
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = rt->pivot = anchor;
    rt->anchoredPosition = pos;
    rt->sizeDelta = size;
}

// A ride scene: a course of 2,000 pieces ahead of the camera and the HUD a level shows.
void BuildScene(test::World& w, int objects) {
    auto* sun = w.Create("Sun");
    sun->transform().SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    auto* cam = w.Create("Camera");
    cam->SetTag("MainCamera");
    cam->transform().SetPosition({0, 6, -10});
    cam->transform().LookAt({0, 0, 25});
    cam->AddComponent<Camera>();
    const char* meshes[] = {"box", "box", "cylinder", "sphere", "ramp", "cone"};
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(objects))));
    for (int i = 0; i < objects; ++i) {
        auto* o = w.Create("Piece");
        const int x = i % side, z = i / side;
        o->transform().SetPosition(
            {(static_cast<float>(x) - side * 0.5f) * 2.5f, 0.5f, static_cast<float>(z) * 2.5f});
        o->transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
        auto* r = o->AddComponent<MeshRenderer>();
        r->mesh = meshes[i % 6];
        r->material.color = {0.3f + 0.7f * static_cast<float>(i % 7) / 7, 0.4f,
                             0.3f + 0.7f * static_cast<float>(i % 5) / 5, 1};
    }
    auto* canvasObject = w.Create("Canvas");
    auto* canvas = canvasObject->AddComponent<Canvas>();
    canvas->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    canvas->referenceResolution = {1280, 720};
    // Ride controls, pause, a HUD panel with labels, and read-outs: 24 graphics.
    const char* names[] = {"Left", "Right", "Brake", "Throttle", "Nitro", "Camera", "Lights", "Reset"};
    for (int i = 0; i < 8; ++i) {
        auto* b = w.Create(names[i], canvasObject);
        Element(b, {i < 4 ? 0.0f : 1.0f, 0},
                {i < 4 ? 30.0f + 160.0f * static_cast<float>(i) : -30.0f - 160.0f * static_cast<float>(i - 4),
                 30},
                {140, 140});
        b->AddComponent<Image>()->color = {0.1f, 0.1f, 0.1f, 0.6f};
        b->AddComponent<HoldButton>();
        auto* l = w.Create("Label", b);
        Element(l, {0.5f, 0.5f}, {0, 0}, {140, 140});
        auto* t = l->AddComponent<Text>();
        t->text = names[i];
        t->fontSize = 26;
        t->alignment = TextAnchor::MiddleCenter;
    }
    auto* panel = w.Create("Panel", canvasObject);
    Element(panel, {0, 1}, {30, -30}, {360, 160});
    panel->AddComponent<Image>()->color = {0, 0, 0, 0.5f};
    const char* lines[] = {"SKY MODE - LEVEL 3", "Coins 12", "Time 0:41", "Best 0:38"};
    for (int i = 0; i < 4; ++i) {
        auto* l = w.Create("Line", panel);
        Element(l, {0, 1}, {20, -10.0f - 36.0f * static_cast<float>(i)}, {320, 34});
        auto* t = l->AddComponent<Text>();
        t->text = lines[i];
        t->fontSize = 28;
        t->color = Color::white();
    }
    auto* speed = w.Create("Speed", canvasObject);
    Element(speed, {0.5f, 0}, {0, 40}, {300, 100});
    auto* t = speed->AddComponent<Text>();
    t->text = "87 km/h\nGEAR 4";
    t->fontSize = 36;
    t->alignment = TextAnchor::LowerCenter;
}

void BM_Frame(benchmark::State& state) {
    test::World w;
    UiSystem ui;
    w.runtime().AddSystem(&ui);
    BuildScene(w, static_cast<int>(state.range(0)));
    {
        desktop::DesktopHost host(w.runtime(), ui);
        desktop::DesktopOptions o;
        o.offscreen = true;
        o.audio = false;
        o.vsync = false;
        if (std::string e = host.Open(o); !e.empty()) {
            state.SkipWithError(e.c_str());
            w.runtime().RemoveSystem(&ui);
            return;
        }
        for (int i = 0; i < 3; ++i)
            host.Step(test::World::kDt); // warm: shaders, atlas, buffers
        // For a look at what is measured: RIDGEBACK_BENCH_SHOT=frame.png writes one such frame.
        if (const char* shot = std::getenv("RIDGEBACK_BENCH_SHOT")) {
            host.RequestCapture();
            host.Step(test::World::kDt);
            if (std::string e = desktop::WritePng(shot, host.capture()); !e.empty()) {
                state.SkipWithError(e.c_str());
                w.runtime().RemoveSystem(&ui);
                return;
            }
        }
        const double cpuBefore = ProcessCpuSeconds();
        for (auto _ : state)
            host.Step(test::World::kDt);
        FrameCounters(state, host, cpuBefore);
    }
    w.runtime().RemoveSystem(&ui);
}

// A real level: the App as the game starts it, the level scene loaded and ridden by the autopilot
// through the ride buttons; each measured frame is one autopilot decision and one drawn frame.
void BM_LevelFrame(benchmark::State& state) {
    const bool water = state.range(0) != 0;
    const int level = static_cast<int>(state.range(1));
    const bool explode = state.range(2) != 0;
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    desktop::DesktopHost host(app.runtime(), app.ui());
    desktop::DesktopOptions o;
    o.contentDir = app.contentDir();
    o.offscreen = true;
    o.audio = false;
    o.vsync = false;
    if (std::string e = host.Open(o); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    PrefStore::SetInt(water ? "clevel" : "level", level - 1);
    if (std::string e = app.runtime().LoadNow(water ? 2 : 1); !e.empty()) {
        state.SkipWithError(e.c_str());
        return;
    }
    InputControls* controls = nullptr;
    app.runtime().ForEachObject([&](GameObject& g) {
        if (!controls && g.activeInHierarchy())
            if (auto* c = g.GetComponent<InputControls>()) controls = c;
    });
    if (!controls) {
        state.SkipWithError("the level has no ride controls");
        return;
    }
    Autopilot pilot(*controls);
    // The loading pause and the countdown, undrawn.
    host.SetDrawing(false);
    for (int i = 0; i < 240; ++i) {
        pilot.Drive();
        host.Step(test::World::kDt);
    }
    host.SetDrawing(true);
    // The ridden vehicle's explosion (a child of the vehicle, so in the ride camera's view).
    GameObject* explosion = nullptr;
    if (explode) {
        app.runtime().ForEachObject([&](GameObject& g) {
            if (!explosion && g.name() == "Explosion" && g.transform().parent() &&
                g.transform().parent()->gameObject().activeInHierarchy())
                explosion = &g;
        });
        if (!explosion) {
            state.SkipWithError("the level has no explosion");
            return;
        }
        explosion->SetActive(true);
    }
    for (int i = 0; i < 3; ++i)
        host.Step(test::World::kDt);
    if (const char* shot = std::getenv("RIDGEBACK_BENCH_SHOT")) {
        host.RequestCapture();
        host.Step(test::World::kDt);
        if (std::string e = desktop::WritePng(shot, host.capture()); !e.empty()) {
            state.SkipWithError(e.c_str());
            return;
        }
    }
    const double cpuBefore = ProcessCpuSeconds();
    int frame = 0;
    for (auto _ : state) {
        // Set off again every half second: the frames measured are a blast's busiest.
        if (explosion && ++frame % 25 == 0) {
            explosion->SetActive(false);
            explosion->SetActive(true);
        }
        pilot.Drive();
        host.Step(test::World::kDt);
    }
    FrameCounters(state, host, cpuBefore);
    pilot.ReleaseAll();
}

std::string RidgebackBinary() {
    return (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ridgeback").string();
}

// Runs `ridgeback screenshot` once; the seconds from just before the fork to its first drawn
// frame, or < 0 (and the benchmark skipped with the reason).
double StartOnce(benchmark::State& state, const std::string& binary, const char* scene,
                 const std::string& out, const std::string& data, const std::string& shaderCache) {
    {
        int pipeFds[2];
        if (pipe(pipeFds) != 0) {
            state.SkipWithError("pipe");
            return -1;
        }
        // Built before the fork: the child only execs.
        const std::vector<const char*> argv = {binary.c_str(), "screenshot", "--scene", scene,
                                               "--size",       "1280x720",   "--out",   out.c_str(),
                                               "--data-dir",   data.c_str(), nullptr};
        const std::string cacheVar = "MESA_SHADER_CACHE_DIR=" + shaderCache;
        std::vector<const char*> envp;
        for (char** e = environ; *e; ++e)
            if (std::string_view(*e).rfind("MESA_SHADER_CACHE_DIR=", 0) != 0) envp.push_back(*e);
        envp.push_back(cacheVar.c_str());
        envp.push_back(nullptr);
        const auto start = std::chrono::steady_clock::now();
        const pid_t child = fork();
        if (child == 0) {
            dup2(pipeFds[1], STDOUT_FILENO);
            close(pipeFds[0]);
            execve(binary.c_str(), const_cast<char* const*>(argv.data()),
                   const_cast<char* const*>(envp.data()));
            _exit(127);
        }
        close(pipeFds[1]);
        std::string text;
        char buf[512];
        for (ssize_t n; (n = read(pipeFds[0], buf, sizeof buf)) > 0;)
            text.append(buf, static_cast<std::size_t>(n));
        close(pipeFds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        const auto line = nlohmann::json::parse(text, nullptr, false);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !line.contains("drawnAt")) {
            state.SkipWithError(("ridgeback screenshot failed: " + text).c_str());
            return -1;
        }
        const double startedAt = std::chrono::duration<double>(start.time_since_epoch()).count();
        return line["drawnAt"].get<double>() - startedAt;
    }
}

// Mesa keeps compiled shaders on disk between runs, and most of a start is compiling them.
// Cold: every start with an empty shader cache, a first start on a new machine. Warm: the
// cache filled by one untimed start, every later start.
void BM_StartToFirstFrame(benchmark::State& state) {
    const bool warm = state.range(0) != 0;
    const char* scene = state.range(1) == 0 ? "0" : "1";
    const std::string binary = RidgebackBinary();
    const auto base = std::filesystem::temp_directory_path() / ("rb-bench-" + std::to_string(getpid()));
    const std::string out = base.string() + ".png", data = base.string() + ".data",
                      cache = base.string() + ".shaders";
    std::error_code ec;
    std::filesystem::remove_all(cache, ec);
    if (warm && StartOnce(state, binary, scene, out, data, cache) < 0) return;
    for (auto _ : state) {
        if (!warm) {
            state.PauseTiming();
            std::filesystem::remove_all(cache, ec);
            state.ResumeTiming();
        }
        const double seconds = StartOnce(state, binary, scene, out, data, cache);
        if (seconds < 0) break;
        state.SetIterationTime(seconds);
    }
    std::filesystem::remove(out, ec);
    std::filesystem::remove_all(data, ec);
    std::filesystem::remove_all(cache, ec);
}

} // namespace
} // namespace rb

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool smoke) {
        auto* frame = benchmark::RegisterBenchmark("Frame1280x720/objects", rb::BM_Frame)
                          ->Arg(2000)
                          ->Unit(benchmark::kMillisecond);
        auto* sky = benchmark::RegisterBenchmark("LevelFrame1280x720/sky30", rb::BM_LevelFrame)
                        ->Args({0, 30, 0})
                        ->Unit(benchmark::kMillisecond);
        auto* sea = benchmark::RegisterBenchmark("LevelFrame1280x720/water10", rb::BM_LevelFrame)
                        ->Args({1, 10, 0})
                        ->Unit(benchmark::kMillisecond);
        auto* blast = benchmark::RegisterBenchmark("LevelFrame1280x720/sky1Explosion", rb::BM_LevelFrame)
                          ->Args({0, 1, 1})
                          ->Unit(benchmark::kMillisecond);
        auto startBench = [](const char* name, int warm, int scene) {
            return benchmark::RegisterBenchmark(name, rb::BM_StartToFirstFrame)
                ->ArgNames({"warm", "scene"})
                ->Args({warm, scene})
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        };
        auto* start = startBench("StartToFirstFrame/warmShaderCache", 1, 1);
        auto* menu = startBench("StartToFirstFrame/menuWarmShaderCache", 1, 0);
        auto* cold = startBench("StartToFirstFrame/coldShaderCache", 0, 1);
        if (smoke) {
            frame->Iterations(2);
            sky->Iterations(2);
            sea->Iterations(2);
            blast->Iterations(2);
            start->Iterations(1);
            menu->Iterations(1);
            cold->Iterations(1);
        } else {
            frame->Repetitions(3)->ReportAggregatesOnly(true);
            sky->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true);
            sea->Iterations(300)->Repetitions(3)->ReportAggregatesOnly(true);
            blast->Iterations(150)->Repetitions(3)->ReportAggregatesOnly(true);
            start->Iterations(5);
            menu->Iterations(5);
            cold->Iterations(3);
        }
    });
}
