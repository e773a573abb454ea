#include "app/demo/MenuDemo.h"

#include <ostream>
#include <string>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/autopilot/Autoplay.h"
#include "host/headless/HeadlessHost.h"
#include "host/sdk/AdSystem.h"
#include "menus/manMenueManager.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/ui/Selectable.h"

namespace rb {
namespace {

// The menu scene's buttons from the main panel to the first Sky level, with what to call them.
struct Step {
    const char* path;
    const char* name;
};
constexpr Step kSteps[] = {
    {"/Canvas/ManmenuePanel/Play", "Play"},
    {"/Canvas/CarselectionPanel/Select", "Select"},
    {"/Canvas/ModePanel/Sky", "Sky"},
    {"/Canvas/levelSelectionPanel/Levels/Level1", "level 1"},
};
constexpr double kFrameDt = 0.02;
// Seconds of game time the menu may take to load the level after its button (it waits 4 s).
constexpr double kLoadLimit = 10.0;

// A click only a player could make: the button shows and is open.
std::string Press(Runtime& runtime, const Step& step) {
    GameObject* o = runtime.FindPath(step.path);
    Button* b = o ? o->GetComponent<Button>() : nullptr;
    if (!b) return std::string("no button ") + step.path;
    if (!o->activeInHierarchy() || !b->interactable)
        return std::string("the button ") + step.path + " is not open";
    b->InvokeClick();
    return {};
}

} // namespace

int RunMenuDemo(const CommandLine& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<App> started = App::Start(HeadlessAppOptions(options), err);
    if (!started) return 1;
    App& app = *started;
    Runtime& runtime = app.runtime();
    if (std::string e = runtime.LoadNow(0); !e.empty()) {
        err << "ridgeback: cannot load the main menu: " << e << '\n';
        return 1;
    }
    HeadlessHost host(runtime, kFrameDt);
    host.Step(); // the menu's start steps
    for (const Step& step : kSteps) {
        if (std::string e = Press(runtime, step); !e.empty()) {
            err << "ridgeback: menu: " << e << '\n';
            return 1;
        }
        host.Step();
        // The player closes the interstitial a button brings up: the game stands still under it.
        if (app.ads().screen().busy()) app.ads().screen().Close();
        out << "menu: " << step.name << std::endl;
    }
    // The menu stands at index 0 and loads its Sky level at its own index + the Sky offset.
    const auto loaded = [&] { return runtime.activeScene().buildIndex() == manMenueManager::kSkyOffset; };
    if (!host.RunUntil(loaded, static_cast<uint64_t>(kLoadLimit / kFrameDt))) {
        err << "ridgeback: menu: the Sky level did not load\n";
        return 1;
    }
    host.Step(); // the level opens in its scene's first frame

    AutoplayRequest request;
    request.level = 1;
    const AutoplayResult result = RideLoadedLevel(app, host, request);
    if (!result.error.empty()) {
        err << "ridgeback: cannot ride sky:1: " << result.error << '\n';
        return 1;
    }
    out << AutoplayLine(request, result) << std::endl;
    return result.complete ? 0 : 1;
}

} // namespace rb
