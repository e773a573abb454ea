#include "app/autopilot/Autoplay.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/autopilot/Autopilot.h"
#include "course/CourseRoute.h"
#include "course/Pointer1.h"
#include "host/headless/HeadlessHost.h"
#include "host/sdk/AdSystem.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/b.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "ride/InputControls.h"
#include "state/Keys.h"

namespace rb {
namespace {

constexpr int kSkyScene = 1, kWaterScene = 2;

// The live controller of the loaded level scene: a controller of an unloaded scene reads as empty,
// and one that is being destroyed with its scene is gone already.
LevelController* LiveController() {
    LevelController* found[] = {Gamemanager::instance.get(), Gamemanager1::instance.get()};
    for (LevelController* c : found)
        if (c && !c->destroyQueued() && !c->gameObject().destroyQueued()) return c;
    return nullptr;
}

InputControls* ActiveControls(Runtime& runtime) {
    InputControls* controls = nullptr;
    runtime.ForEachObject([&](GameObject& o) {
        if (!controls && o.activeInHierarchy() && !o.destroyQueued())
            if (auto* c = o.GetComponent<InputControls>()) controls = c;
    });
    return controls;
}

bool Showing(const Ref<GameObject>& panel) {
    return panel && panel->activeInHierarchy();
}

// The result relay of a loaded stage scene.
b* LiveRelay(Runtime& runtime) {
    b* relay = nullptr;
    runtime.ForEachObject([&](GameObject& o) {
        if (!relay && o.activeInHierarchy() && !o.destroyQueued())
            if (auto* r = o.GetComponent<b>()) relay = r;
    });
    return relay;
}

// Game seconds after a stage opens before its vehicle stands at the start (the spawn's hand-over).
constexpr double kStageHandOver = 0.6;

} // namespace

std::string ParseAutoplayLevel(const std::string& text, AutoplayRequest& out) {
    const auto colon = text.find(':');
    if (colon == std::string::npos) return "expected sky:N, water:N or stage:N, got '" + text + "'";
    const std::string mode = text.substr(0, colon);
    if (mode != "sky" && mode != "water" && mode != "stage")
        return "the mode is sky, water or stage, got '" + mode + "'";
    const bool water = mode == "water";
    const bool stage = mode == "stage";
    const int levels = stage ? kStages : water ? kWaterLevels : kSkyLevels;
    const std::string number = text.substr(colon + 1);
    int n = 0;
    auto [p, ec] = std::from_chars(number.data(), number.data() + number.size(), n);
    if (ec != std::errc() || p != number.data() + number.size() || number.empty() || n < 1 || n > levels)
        return mode + " levels are 1 to " + std::to_string(levels) + ", got '" + number + "'";
    out.water = water;
    out.stage = stage;
    out.level = n;
    return {};
}

AutoplayResult RideLevel(App& app, const AutoplayRequest& request) {
    Runtime& runtime = app.runtime();
    int scene = request.water ? kWaterScene : kSkyScene;
    if (request.stage) {
        // As the stage menu leaves it: the stage number and the truck chosen in the shop.
        PrefStore::SetInt(keys::level, request.level);
        PrefStore::SetInt(keys::truckSelected, request.truck);
        scene = runtime.buildList().IndexOf("Stage_1");
        if (scene < 0) {
            AutoplayResult result;
            result.error = "the build list has no scene Stage_1 (the stage build has)";
            return result;
        }
    } else {
        PrefStore::SetInt(request.water ? "clevel" : "level", request.level - 1);
    }
    if (std::string e = runtime.LoadNow(scene); !e.empty()) {
        AutoplayResult result;
        result.error = e;
        result.coinsBefore = result.coinsAfter = PrefStore::GetInt("coins");
        return result;
    }
    HeadlessHost host(runtime, request.frameDt);
    // The level opens in the scene's first frame.
    host.Step();
    AutoplayResult result = RideLoadedLevel(app, host, request);
    result.frames = host.framesRun();
    return result;
}

AutoplayResult RideLoadedLevel(App& app, HeadlessHost& host, const AutoplayRequest& request) {
    AutoplayResult result;
    result.coinsBefore = result.coinsAfter = PrefStore::GetInt("coins");
    LevelController* gm = LiveController();
    b* relay = gm ? nullptr : LiveRelay(app.runtime());
    InputControls* controls = ActiveControls(app.runtime());
    if ((!gm && !relay) || !controls) {
        result.error = !gm && !relay ? "the level scene has no level controller"
                                     : "the level scene has no ride controls";
        return result;
    }
    result.water = gm && gm->rules().water;
    result.stage = relay != nullptr;
    const double opened = Time::time;
    const uint64_t framesAtStart = host.framesRun();
    Ref<LevelController> controller(gm);
    Ref<b> liveRelay(relay);
    // What the ride watches: the result panels and, in a level, the loading overlay.
    const auto completed = [&] {
        return controller ? Showing(controller->panelGameCompleat) : Showing(liveRelay->complePanel);
    };
    const auto failed = [&] {
        return controller ? Showing(controller->panelGamefail) : Showing(liveRelay->failPanel);
    };
    const auto loading = [&] {
        return controller ? Showing(controller->loadongPanel) : Time::time - opened < kStageHandOver;
    };
    Ref<InputControls> liveControls(controls);
    Autopilot pilot(*controls);
    const int countAtStart = Pointer1::count;
    double paused = 0; // unscaled seconds in a row in which game time stood still
    for (;;) {
        if ((!controller && !liveRelay) || !liveControls) {
            result.error = "the level scene went away";
            break;
        }
        if (completed()) {
            result.complete = true;
            break;
        }
        if (failed() || Time::time - opened > request.maxGameSeconds) break;
        if (paused >= kMaxPausedSeconds) {
            result.error = "the game stayed paused (time scale 0) for " +
                           std::to_string(static_cast<int>(kMaxPausedSeconds)) + " s of unscaled time";
            break;
        }
        // The vehicle is placed and the ride handed over once the loading overlay has gone.
        if (!loading()) pilot.Drive();
        if (result.finishTime < 0 && pilot.route() && liveControls->target) {
            const float front = liveControls->target->transform().position().z + 0.9f;
            if (front >= pilot.route()->finishZ) result.finishTime = Time::time - opened;
        }
        if (request.trace && host.framesRun() % static_cast<uint64_t>(std::max(1, request.traceEvery)) == 0)
            *request.trace << pilot.Describe(Time::time - opened) << '\n';
        // The rider closes a full-screen ad at once, as a player would: the game stands still
        // under it (a level's end shows one before its panel).
        if (app.ads().screen().busy()) app.ads().screen().Close();
        const double before = Time::time;
        host.Step();
        paused = Time::time > before ? 0 : paused + Time::unscaledDeltaTime;
    }
    // Nothing may ride on with a button held once the autopilot has gone.
    pilot.ReleaseAll();
    result.time = Time::time - opened;
    result.frames = host.framesRun() - framesAtStart;
    result.coinsAfter = PrefStore::GetInt("coins");
    if (result.water) result.revives = Pointer1::count - countAtStart;
    return result;
}

std::string AutoplayLine(const AutoplayRequest& request, const AutoplayResult& result) {
    nlohmann::ordered_json line;
    line["mode"] = request.stage ? "stage" : request.water ? "water" : "sky";
    line["level"] = request.level;
    if (request.stage) line["truck"] = request.truck;
    line["result"] = result.complete ? "complete" : "failed";
    // Milliseconds are plenty, and keep the line short.
    line["time"] = std::round(result.time * 1000.0) / 1000.0;
    line["coinsBefore"] = result.coinsBefore;
    line["coinsAfter"] = result.coinsAfter;
    return line.dump();
}

AppOptions HeadlessAppOptions(const CommandLine& options) {
    AppOptions o;
    o.contentDir = options.contentDir;
    BuildListOf(options.build, o.buildList);
    o.dataDir = options.dataDir;
    o.memoryStore = options.dataDir.empty();
    return o;
}

int RunAutoplay(const CommandLine& options, const AutoplayRequest& request, std::ostream& out,
                std::ostream& err) {
    AutoplayResult result;
    // A trace wants the game's information lines beside its own; errors (a store that cannot be
    // read or written, say) reach standard error in any case.
    if (request.trace) Debug::SetVerbose(true);
    {
        AppOptions o = HeadlessAppOptions(options);
        // A stage is ridden in the stage build, whatever --build says.
        if (request.stage) BuildListOf("stage", o.buildList);
        std::unique_ptr<App> app = App::Start(o, err);
        if (!app) return 1;
        result = RideLevel(*app, request);
    }
    if (!result.error.empty()) {
        err << "ridgeback: cannot ride "
            << (request.stage   ? "stage:"
                : request.water ? "water:"
                                : "sky:")
            << request.level << ": " << result.error << '\n';
        return 1;
    }
    out << AutoplayLine(request, result) << std::endl;
    return result.complete ? 0 : 1;
}

} // namespace rb
