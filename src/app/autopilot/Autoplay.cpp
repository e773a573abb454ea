#include "app/autopilot/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/autopilot/Autopilot.h"
#include "app/courses/CourseRoute.h"
#include "course/Pointer1.h"
#include "host/headless/HeadlessHost.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "ride/InputControls.h"

namespace rb {
namespace {

constexpr int kSkyLevels = 30, kWaterLevels = 10;
constexpr int kSkyScene = 1, kWaterScene = 2;

// A store of its own for one ride, removed with everything in it.
class ScratchDir {
public:
    std::string Create() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "ridgeback-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return {};
        path_ = pattern;
        return path_;
    }
    ~ScratchDir() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

private:
    std::string path_;
};

LevelController* Controller(bool water) {
    if (water) return Gamemanager1::instance.get();
    return Gamemanager::instance.get();
}

bool Showing(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

} // namespace

std::string ParseAutoplayLevel(const std::string& text, AutoplayRequest& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return "expected sky:N or water:N, got '" + text + "'";
    const std::string mode = text.substr(0, colon);
    if (mode != "sky" && mode != "water") return "the mode is sky or water, got '" + mode + "'";
    const bool water = mode == "water";
    const int levels = water ? kWaterLevels : kSkyLevels;
    const std::string number = text.substr(colon + 1);
    int n = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || p != number.data() + number.size() || number.empty() || n < 1 || n > levels)
        return mode + " levels are 1 to " + std::to_string(levels) + ", got '" + number + "'";
    out.water = water;
    out.level = n;
    return {};
}

AutoplayResult RideLevel(App& app, const AutoplayRequest& request) {
    AutoplayResult result;
    Runtime& runtime = app.runtime();
    PrefStore::SetInt(request.water ? "clevel" : "level", request.level - 1);
    result.coinsBefore = PrefStore::GetInt("coins");
    if (std::string e = runtime.LoadNow(request.water ? kWaterScene : kSkyScene); !e.empty()) {
        result.error = e;
        return result;
    }
    HeadlessHost host(runtime, request.frameDt);
    // The level opens in the scene's first frame.
    host.Step();
    const double opened = Time::time;
    LevelController* gm = Controller(request.water);
    InputControls* controls = nullptr;
    runtime.ForEachObject([&](GameObject& o) {
        if (!controls && o.activeInHierarchy())
            if (auto* c = o.GetComponent<InputControls>()) controls = c;
    });
    if (!gm || !controls) {
        result.error =
            !gm ? "the level scene has no level controller" : "the level scene has no ride controls";
        return result;
    }
    Ref<LevelController> controller(gm);
    Autopilot pilot(*controls);
    const int countAtStart = Pointer1::count;
    for (;;) {
        if (!controller) {
            result.error = "the level scene went away";
            break;
        }
        if (Showing(controller->panelGameCompleat)) {
            result.complete = true;
            break;
        }
        if (Showing(controller->panelGamefail) || Time::time - opened > request.maxGameSeconds) break;
        // The vehicle is placed and the ride handed over once the loading overlay has gone.
        if (!Showing(controller->loadongPanel)) pilot.Drive();
        if (result.finishTime < 0 && pilot.route() && controls->target) {
            const float front = controls->target->transform().position().z + 0.9f;
            if (front >= pilot.route()->finishZ) result.finishTime = Time::time - opened;
        }
        if (request.trace && host.framesRun() % static_cast<uint64_t>(std::max(1, request.traceEvery)) == 0)
            *request.trace << pilot.Describe(Time::time - opened) << '\n';
        host.Step();
    }
    pilot.ReleaseAll();
    result.time = Time::time - opened;
    result.frames = host.framesRun();
    result.coinsAfter = PrefStore::GetInt("coins");
    if (request.water) result.revives = Pointer1::count - countAtStart;
    return result;
}

std::string AutoplayLine(const AutoplayRequest& request, const AutoplayResult& result) {
    nlohmann::ordered_json line;
    line["mode"] = request.water ? "water" : "sky";
    line["level"] = request.level;
    line["result"] = result.complete ? "complete" : "failed";
    // Milliseconds are plenty, and keep the line short.
    line["time"] = std::round(result.time * 1000.0) / 1000.0;
    line["coinsBefore"] = result.coinsBefore;
    line["coinsAfter"] = result.coinsAfter;
    return line.dump();
}

int RunAutoplay(const CommandLine& options, const AutoplayRequest& request, std::ostream& out,
                std::ostream& err) {
    ScratchDir scratch;
    AppOptions o;
    o.contentDir = options.contentDir;
    o.dataDir = options.dataDir;
    if (o.dataDir.empty()) {
        o.dataDir = scratch.Create();
        if (o.dataDir.empty()) {
            err << "ridgeback: cannot make a temporary data directory\n";
            return 1;
        }
    }
    AutoplayResult result;
    // The game's debug lines would bury the one line this prints; a trace wants them.
    if (!request.trace) Debug::SetEcho(false);
    {
        App app(o);
        if (!app.error().empty()) {
            err << "ridgeback: " << app.error() << '\n';
            return 1;
        }
        result = RideLevel(app, request);
    }
    if (!result.error.empty()) {
        err << "ridgeback: cannot ride " << (request.water ? "water:" : "sky:") << request.level << ": "
            << result.error << '\n';
        return 1;
    }
    out << AutoplayLine(request, result) << std::endl;
    return result.complete ? 0 : 1;
}

} // namespace rb
