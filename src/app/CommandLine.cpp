/*
 * Turns the program's arguments into a CommandLine, then runs the one mode it names and hands back
 * the exit code. RunCommandLine drives it: ParseCommandLine picks the mode first, checks the
 * options against it and refuses a bad line before anything starts; a switch then passes the
 * filled struct to the mode's runner. The demo, window and screenshot runners build their App
 * through StartApp, and the last two check the scene number before they open a window. In the code
 * here 2 means a refused request (bad arguments, scene or script file), 1 a failure while starting
 * or working, and 0 success.
 */
#include "app/CommandLine.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScenarioRunner.h"
#include "app/ScratchDir.h"
#include "app/autopilot/Autoplay.h"
#include "app/demo/DemoCounter.h"
#include "app/demo/MenuDemo.h"
#include "host/desktop/ImageFile.h"
#include "host/desktop/Window.h"
#include "host/headless/HeadlessHost.h"
#include "host/sdk/AdSystem.h"
#include "host/sdk/DesktopApplication.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/sdk/Application.h"
#include "platform/ui/UiSystem.h"

namespace rb {

// Short: it follows every refused command line, where the error itself is what matters.
std::string_view UsageLine() {
    return "usage: ridgeback [OPTIONS] | demo | autoplay LEVEL | run --script FILE | screenshot --out "
           "FILE.png | "
           "analytics (ridgeback --help tells them all)";
}

// The ranges and defaults in this text are typed by hand, not taken from the parser. The truck
// range 0 to 5, for instance, also stands in ParseCommandLine, so a change to one needs the same
// change to the other.
std::string HelpText() {
    std::string s;
    s += "Ridgeback, a 3D motorbike stunt game.\n\n";
    s += "  ridgeback [--windowed WxH | --fullscreen] [--scene N] [--data-dir DIR] [--content-dir DIR]\n";
    s += "      Plays the game in a window (1280x720 unless told; --scene picks the build index to start\n";
    s += "      with). Without a display it says so and lets the autopilot ride Sky level 1 instead.\n";
    s += "  ridgeback demo [--data-dir DIR] [--content-dir DIR]\n";
    s += "      The runtime demo, headless: plays the Demo scene for three seconds and prints a summary.\n";
    s += "  ridgeback autoplay sky:N | water:N | stage:N [--truck K] [--frame-dt S] [--trace FRAMES] "
         "[--data-dir DIR] [--content-dir DIR]\n";
    s += "      The autopilot rides level N (1 to 30 Sky, 1 to 10 Water, 1 to 15 stage) headless through "
         "the\n";
    s += "      on-screen ride buttons; stage:N rides stage N of the stage build with truck K (0 to 5).\n";
    s += "      It prints one JSON line: mode, level, result (complete or failed), time (game\n";
    s += "      seconds), coinsBefore, coinsAfter. Exit code 0 complete, 1 failed. The store is a fresh\n";
    s += "      one in memory unless --data-dir is given; the level is opened straight from it, not\n";
    s += "      through the main menu, so a fresh store has 0 coins before (a new player's menu starts\n";
    s += "      with 100). --trace prints what the autopilot sees and holds\n";
    s += "      every FRAMES frames on standard error. Frames are of 0.02 s unless --frame-dt says "
         "otherwise.\n";
    s += "  ridgeback run --script FILE|- [--data-dir DIR] [--frame-dt S] [--content-dir DIR]\n";
    s += "      Runs a scenario script (- reads standard input to its end first), headless, with frames of\n";
    s += "      S seconds (default 1/60) as fast as the machine allows. The data directory defaults to a\n";
    s += "      fresh temporary one, removed at exit, so a script never touches a player's progress.\n";
    s += "  ridgeback screenshot --out FILE.png [--scene N] [--seconds S] [--size WxH] [--then STEP]...\n";
    s += "                       [--data-dir DIR]\n";
    s +=
        "      Plays scene N (default 0) for S seconds (default 0) in frames of 1/60 s and writes the last\n";
    s += "      frame as a PNG (default size 1280x720). Renders offscreen: no display is needed. Each\n";
    s += "      --then STEP runs after that, in order, with a frame after it: an object path (that button\n";
    s += "      is clicked), ad:close or ad:finish (the ad on screen), wait:S (S more seconds). The data\n";
    s += "      directory defaults to a fresh temporary one, removed at exit, as for run.\n";
    s += "  ridgeback analytics [--last N | --counts] [--data-dir DIR]\n";
    s += "      Prints the analytics events kept on this device (not yet uploaded), one JSON line each:\n";
    s += "      name, time (unix ms), session; --last N only the newest N, --counts one line per name.\n";
    s += "  ridgeback --help\n\n";
    s += "Every command takes --build NAME: the build list it plays, content/builds/NAME.json. \"main\"\n";
    s += "(the default) is the main game; \"stage\" is the stage family: the splash, the stage menu\n";
    s += "with its level select and truck shop, and the stage scenes (`ridgeback --build stage`).\n\n";
    s += "Controls: mouse or touch on the on-screen buttons; arrow keys or WASD ride, Space hand-brakes,\n";
    s += "N is nitro, L the light bar, R puts the bike back on its wheels, P pauses, C changes the view,\n";
    s += "V swaps the ride camera (Chase or Sport, kept in the settings), F shows or hides the frame-rate\n";
    s += "read-outs (kept in the settings), Escape is Back (in a ride it pauses, on the pause menu it\n";
    s += "resumes, and it closes a full-screen ad). The Sport camera also reads G (back on the\n";
    s += "wheels), Backspace (restart the level from scratch) and E (light bar).\n";
    s += "content/settings/keymap.json changes the keys and the game-controller buttons;\n";
    s += "content/settings/settings.json holds the settings' defaults, and the player's choices are kept\n";
    s += "in settings.json in the data directory.\n\n";
    s += "Data lives in $XDG_DATA_HOME/ridgeback (else ~/.local/share/ridgeback) unless --data-dir is "
         "given.\n";
    s += "The game's log of a run goes to ridgeback.log there (the run before it: ridgeback.log.1);\n";
    s += "standard error gets its errors only, and every line with --verbose (any command).\n\n";
    s += RunnerHelp();
    return s;
}

namespace {

// A name whose extension says another kind of file than the PNG written into it ("x.jpg"). A name
// without one (a device, "shot") is taken as it is.
bool NamesAnotherFormat(std::string_view name) {
    // Just the last extension counts, with its dot: "x.jpg" gives ".jpg" and is refused, "shot.v2"
    // gives ".v2" and is refused too, while "shot.PNG" passes once lowered. The cast to unsigned
    // char below is needed because tolower is undefined for negative values, which non-ASCII bytes
    // can be.
    std::string ext = std::filesystem::path(name).extension().string();
    for (char& c : ext)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return !ext.empty() && ext != ".png";
}

// Writes `out` only on success, so a refused text leaves the default in place. The whole text must
// be one number: "1/60" stops at the slash and "0.02s" at the s, and both are refused. from_chars
// also reads "inf" and "nan", which is why the range test asks for a finite value first; a NaN
// would slip through both comparisons.
bool ParseFrameDt(std::string_view text, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || text.empty()) return false;
    // Below a microsecond a float frame time stops adding up; above a second the runtime
    // clamps frames to 1/3 s anyway.
    if (!std::isfinite(v) || v < 1e-6 || v > 1.0) return false;
    out = v;
    return true;
}

// Splits at the first small x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because its
// second half "720x2" is not consumed to the end. Both bounds, 16 and 8192, are accepted.
bool ParseSize(std::string_view text, int& w, int& h) {
    const auto x = text.find('x');
    if (x == std::string_view::npos) return false;
    auto parse = [](std::string_view t, int& v) {
        auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        return ec == std::errc() && p == t.data() + t.size() && !t.empty() && v >= 16 && v <= 8192;
    };
    // Both halves go into locals first, so a text with one good half, such as "800x5", changes
    // neither w nor h.
    int a = 0, b = 0;
    if (!parse(text.substr(0, x), a) || !parse(text.substr(x + 1), b)) return false;
    w = a;
    h = b;
    return true;
}

// Accepts 0 and up. "-1" parses as a number and is refused by the sign test; a number too large
// for int comes back as an error from from_chars, so it never wraps. Callers with a narrower range
// test the result again.
bool ParseIndex(std::string_view text, int& out) {
    int v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < 0) return false;
    out = v;
    return true;
}

// Both 0 and 3600 are accepted. It is used twice on the same text for a wait step: once while
// parsing, to refuse it early, and again when RunScreenshot carries the step out.
bool ParseSeconds(std::string_view text, double& out) {
    double v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || !std::isfinite(v) || v < 0 || v > 3600)
        return false;
    out = v;
    return true;
}

} // namespace

// On failure `out` may be half filled, so the caller must look at the Status before using it. The
// mode has to be settled before the option loop, because the loop checks options against it.
Status ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    using Mode = CommandLine::Mode;
    out = CommandLine{};
    int i = 1;
    if (i < argc) {
        const std::string_view first = argv[i];
        if (first == "run") out.mode = Mode::Run;
        if (first == "demo") out.mode = Mode::Demo;
        if (first == "screenshot") out.mode = Mode::Screenshot;
        if (first == "autoplay") out.mode = Mode::Autoplay;
        if (first == "analytics") out.mode = Mode::Analytics;
        // With no command word the mode stays Play and the argument is left for the option loop.
        // So "--scene 2" works without a command, and an unknown word such as "foo" is refused
        // there as an unexpected argument.
        if (out.mode != Mode::Play) ++i;
    }
    if (out.mode == Mode::Autoplay) {
        // The level must come straight after the word autoplay; an option in its place counts as a
        // missing level.
        if (i >= argc || std::string_view(argv[i]).substr(0, 2) == "--")
            return Status::Fail("autoplay needs the level: sky:N, water:N or stage:N");
        out.level = argv[i++];
        // Parsed just to refuse a bad level as a command-line error; `check` is dropped, and
        // RunCommandLine parses the same text again into the request it runs.
        AutoplayRequest check;
        if (std::string e = ParseAutoplayLevel(out.level, check); !e.empty())
            return Status::Fail("autoplay: " + e);
    }
    // These remember that an option was given, which its value cannot tell: "--build main" leaves
    // the same name as the default, and the width and height are set by --size as well as by
    // --windowed.
    bool haveScript = false, haveOut = false, haveWindowed = false, haveBuild = false;
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Help wins over whatever follows it and skips the checks after the loop. A mistake
        // standing before it is still reported first, and a --help right after an option that
        // wants a value is taken as that value.
        if (arg == "--help" || arg == "-h") {
            out.mode = Mode::Help;
            return {};
        }
        if (arg.substr(0, 2) != "--") return Status::Fail("unexpected argument '" + std::string(arg) + "'");
        std::string_view name = arg;
        std::string value;
        bool haveValue = false;
        // The split is at the first equals sign, so "--data-dir=a=b" keeps "a=b" as its value.
        // "--out=" counts as having a value, an empty one, and is refused further down instead of
        // taking the next argument.
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            haveValue = true;
        }
        // Which modes take each option.
        struct Option {
            std::string_view name;
            bool takesValue;
            unsigned modes;    // bit per Mode
            const char* owner; // for the message when given elsewhere
        };
        // The enumerator's number is used as the shift, so a mode numbered 3 has the mask 8. This
        // needs the numbers of Mode to stay below the width of unsigned.
        constexpr auto bit = [](Mode m) { return 1u << static_cast<unsigned>(m); };
        // The five modes that play the game, not quite all of them: Analytics and Help are left
        // out. An option that Analytics takes as well needs its bit added, as --data-dir does.
        constexpr unsigned all =
            bit(Mode::Play) | bit(Mode::Demo) | bit(Mode::Run) | bit(Mode::Screenshot) | bit(Mode::Autoplay);
        constexpr unsigned analytics = bit(Mode::Analytics);
        static constexpr Option kOptions[] = {
            {"--data-dir", true, all | analytics, ""},
            {"--content-dir", true, all, ""},
            {"--build", true, all, ""},
            {"--script", true, bit(Mode::Run), "'ridgeback run'"},
            {"--frame-dt", true, bit(Mode::Run) | bit(Mode::Autoplay),
             "'ridgeback run' and 'ridgeback autoplay'"},
            {"--windowed", true, bit(Mode::Play), "playing in a window"},
            {"--fullscreen", false, bit(Mode::Play), "playing in a window"},
            {"--scene", true, bit(Mode::Play) | bit(Mode::Screenshot), "playing and 'ridgeback screenshot'"},
            {"--seconds", true, bit(Mode::Screenshot), "'ridgeback screenshot'"},
            {"--out", true, bit(Mode::Screenshot), "'ridgeback screenshot'"},
            {"--size", true, bit(Mode::Screenshot), "'ridgeback screenshot'"},
            {"--then", true, bit(Mode::Screenshot), "'ridgeback screenshot'"},
            {"--trace", true, bit(Mode::Autoplay), "'ridgeback autoplay'"},
            {"--last", true, analytics, "'ridgeback analytics'"},
            {"--counts", false, analytics, "'ridgeback analytics'"},
            {"--verbose", false, all, ""},
            {"--truck", true, bit(Mode::Autoplay), "'ridgeback autoplay stage:N'"},
        };
        const Option* opt = nullptr;
        // Names must match in full; a shortened "--scen" is unknown. There is no break, which is
        // harmless while the names in the table are unique: with a duplicate the later row would
        // win.
        for (const Option& o : kOptions)
            if (o.name == name) opt = &o;
        if (!opt) return Status::Fail("unknown option '" + std::string(name) + "'");
        // Checked before the value is read, so "demo --scene 2" is told where --scene belongs
        // instead of getting a complaint about its number.
        if ((opt->modes & bit(out.mode)) == 0)
            return Status::Fail(std::string(name) + " belongs to " + opt->owner);
        // The last branch stands for --fullscreen, the one option without a value that is left. A
        // new option of this kind needs a branch of its own, or it would switch the window to full
        // screen.
        if (!opt->takesValue) {
            if (haveValue) return Status::Fail(std::string(name) + " takes no value");
            if (name == "--counts")
                out.counts = true;
            else if (name == "--verbose")
                out.verbose = true;
            else
                out.fullscreen = true;
            continue;
        }
        // The next argument is taken as it stands, even when it begins with dashes, so that "-"
        // can mean standard input. The ++i keeps the loop from reading it again as an option.
        if (!haveValue) {
            if (i + 1 >= argc) return Status::Fail(std::string(name) + " needs a value");
            value = argv[++i];
        }
        if (value.empty()) return Status::Fail(std::string(name) + " needs a value");
        if (name == "--script") {
            out.script = value;
            haveScript = true;
        } else if (name == "--data-dir") {
            out.dataDir = value;
        } else if (name == "--content-dir") {
            out.contentDir = value;
        } else if (name == "--build") {
            // The list path is built only to check the name; the name itself is what is kept.
            // Whether the list exists is tested after the loop, since a --content-dir may still
            // follow.
            std::string list;
            if (std::string e = BuildListOf(value, list); !e.empty()) return Status::Fail("--build: " + e);
            out.build = value;
            haveBuild = true;
        } else if (name == "--frame-dt") {
            if (!ParseFrameDt(value, out.frameDt))
                return Status::Fail("--frame-dt needs seconds between 0.000001 and 1, got '" + value + "'");
            out.frameDtGiven = true;
        } else if (name == "--windowed" || name == "--size") {
            // Both options fill the same two fields. They cannot meet in one command, because
            // --windowed belongs to Play and --size to Screenshot.
            if (!ParseSize(value, out.width, out.height))
                return Status::Fail(std::string(name) + " needs WIDTHxHEIGHT in pixels (16 to 8192), got '" +
                                    value + "'");
            haveWindowed = haveWindowed || name == "--windowed";
        } else if (name == "--scene") {
            if (!ParseIndex(value, out.scene))
                return Status::Fail("--scene needs a build index (0 or more), got '" + value + "'");
        } else if (name == "--seconds") {
            if (!ParseSeconds(value, out.seconds))
                return Status::Fail("--seconds needs seconds between 0 and 3600, got '" + value + "'");
        } else if (name == "--trace") {
            // 0 would ask for a trace and print none.
            if (!ParseIndex(value, out.trace) || out.trace < 1 || out.trace > 100000)
                return Status::Fail("--trace needs a number of frames (1 to 100000), got '" + value + "'");
        } else if (name == "--last") {
            // Refusing 0 lets a positive `last` mean that the option was given, which the check
            // against --counts after the loop relies on.
            if (!ParseIndex(value, out.last) || out.last < 1)
                return Status::Fail("--last needs a number of events (1 or more), got '" + value + "'");
        } else if (name == "--truck") {
            if (!ParseIndex(value, out.truck) || out.truck > 5)
                return Status::Fail("--truck needs a truck number (0 to 5), got '" + value + "'");
        } else if (name == "--out") {
            // The picture is always a PNG: a name saying otherwise would hold bytes it does not.
            if (NamesAnotherFormat(value))
                return Status::Fail("--out writes a PNG: its name ends in .png or has no extension, got '" +
                                    value + "'");
            out.out = value;
            haveOut = true;
        } else if (name == "--then") {
            // The seconds are thrown away: steps are kept as text and read again when they run.
            // Calling rfind with position 0 tests for a prefix. A text with neither prefix is
            // taken as an object path, which cannot be checked until a scene is loaded.
            double s = 0;
            if (value.rfind("wait:", 0) == 0 && !ParseSeconds(value.substr(5), s))
                return Status::Fail("--then wait:S needs seconds between 0 and 3600, got '" + value + "'");
            if (value.rfind("ad:", 0) == 0 && value != "ad:close" && value != "ad:finish")
                return Status::Fail("--then takes ad:close or ad:finish, got '" + value + "'");
            // Steps add up in the order given. For the other options that take a value, a repeat
            // replaces the earlier one.
            out.steps.push_back(value);
        }
    }
    // What depends on several options waits until here, because they may come in any order.
    if (out.mode == Mode::Run && !haveScript)
        return Status::Fail("run needs --script FILE (or - for standard input)");
    if (out.mode == Mode::Screenshot && !haveOut) return Status::Fail("screenshot needs --out FILE.png");
    if (haveWindowed && out.fullscreen) return Status::Fail("--windowed and --fullscreen exclude each other");
    if (out.counts && out.last > 0) return Status::Fail("--last and --counts exclude each other");
    // A build named on the command line with no build list is a mistyped option, refused as one
    // (a missing "main" list is broken content instead, reported when the game starts).
    if (haveBuild && out.mode != Mode::Help) {
        // Looked up in the content directory the App will use: the one given, else the built-in
        // default. With "--build stage" that is builds/stage.json beneath it. An error while
        // looking counts as no such file.
        std::string list;
        BuildListOf(out.build, list);
        const std::filesystem::path dir = out.contentDir.empty() ? App::DefaultContentDir() : out.contentDir;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(dir / list, ec))
            return Status::Fail("--build " + out.build + ": no such build (no " + list +
                                " in the content directory)");
    }
    return {};
}

namespace {

// The application as the command line asks for it; null, after saying why, when its build list
// cannot be read.
// The game's own ad client answers the ads: house ads, or the servers the settings name. Only the
// window lets the ad workers run free of the frames.
std::unique_ptr<App> StartApp(const CommandLine& options, std::ostream& err, bool window = false) {
    // Empty directories are passed on as they are, and App fills in its defaults. A runner that
    // must not touch the player's own store has to set dataDir before calling this.
    AppOptions o;
    o.dataDir = options.dataDir;
    o.contentDir = options.contentDir;
    o.vastAds = true;
    o.adsSynchronous = !window;
    // The result can be ignored: a name given by option has passed the same check in the parser,
    // and a refused one would leave AppOptions' own default list in place.
    BuildListOf(options.build, o.buildList);
    return App::Start(o, err);
}

// "" when --scene names a scene of the build list, else the line to print. Checked before any
// window opens, so that a wrong number is refused alike with or without a display.
std::string CheckScene(const CommandLine& options, App& app) {
    const int count = app.runtime().buildList().size();
    if (options.scene >= 0 && options.scene < count) return {};
    // With three scenes, "--scene 3" is answered with "0 to 2". The max keeps an empty list from
    // being described as "0 to -1".
    return "--scene " + std::to_string(options.scene) + ": the build list has scenes 0 to " +
           std::to_string(std::max(count - 1, 0));
}

// Holds what the window and the screenshot have in common; each caller then sets its own switches.
// The content directory comes from the App because the one in the options may be empty.
desktop::DesktopOptions WindowOptions(const CommandLine& options, const App& app) {
    desktop::DesktopOptions d;
    d.width = options.width;
    d.height = options.height;
    d.contentDir = app.contentDir();
    return d;
}

} // namespace

int RunDemo(const CommandLine& options, std::ostream& out, std::ostream& err) {
    std::unique_ptr<App> started = StartApp(options, err);
    if (!started) return 1;
    App& app = *started;
    Runtime& runtime = app.runtime();
    const int demoScene = runtime.buildList().IndexOf("Demo");
    // LoadNow runs only when the scene was found; either way an empty string means it is loaded
    // and the run can go on.
    if (std::string e = demoScene < 0 ? "no scene named Demo in the build list" : runtime.LoadNow(demoScene);
        !e.empty()) {
        err << "ridgeback: cannot load the demo scene: " << e << '\n';
        return 1;
    }
    HeadlessHost host(runtime, options.frameDt);
    // Three seconds of play, with a press of the demo button at the end of the first two.
    constexpr int kSeconds = 3;
    int presses = 0;
    for (int s = 0; s < kSeconds; ++s) {
        host.RunFor(1.0);
        // True after the first and second seconds, so there are at most two presses. The extra
        // Step runs whether or not the button was found, which makes the run two frames longer
        // than the three seconds reported.
        if (s + 1 < kSeconds) {
            if (GameObject* button = runtime.FindPath("/Canvas/Button"))
                presses += app.ui().Click(*button) ? 1 : 0;
            host.Step();
        }
    }
    // ordered_json prints the keys in the order they are set here. A scene without the counter or
    // its display still gives a summary, just without those keys.
    nlohmann::ordered_json summary;
    summary["demo"] = runtime.activeScene().name();
    summary["frames"] = host.framesRun();
    summary["seconds"] = kSeconds;
    summary["presses"] = presses;
    if (GameObject* counter = runtime.FindPath("/Counter"))
        if (auto* c = counter->GetComponent<DemoCounter>()) {
            summary["count"] = c->count;
            if (c->display) summary["display"] = c->display->text;
        }
    out << summary.dump() << std::endl;
    return 0;
}

int RunPlay(const CommandLine& options, std::ostream& out, std::ostream& err) {
    // Kept outside the block because the fallback prints it after the window and the App are gone.
    // The block must end first: there may be one App at a time, and this one holds the lock on its
    // data directory.
    std::string why;
    {
        // Declared before the App: the scene's OnDestroy may still open an address or quit.
        DesktopApplication services;
        std::unique_ptr<App> started = StartApp(options, err, true);
        if (!started) return 1;
        App& app = *started;
        if (std::string e = CheckScene(options, app); !e.empty()) {
            err << "ridgeback: " << e << '\n';
            return 2;
        }
        std::unique_ptr<desktop::Window> window = desktop::MakeWindow(app.runtime(), app.ui(), why);
        // No window library (ridgeback_window.so missing): the headless demo, as with no display.
        if (window) {
            desktop::Window& host = *window;
            // The callback keeps a reference to the App. The window is declared after the App and
            // so is destroyed before it, which keeps that reference valid for the window's whole
            // life.
            host.SetAds(&app.ads().screen(), [&app](bool foreground) {
                app.ads().ads().NotifyAppState(foreground ? ads::AppState::Foreground
                                                          : ads::AppState::Background);
            });
            desktop::DesktopOptions d = WindowOptions(options, app);
            d.fullscreen = options.fullscreen;
            // A reason here does not end the command: control leaves the block with `why` set and
            // goes on to the headless demo, just as when no window could be made.
            why = host.Open(d);
            if (why.empty()) {
                // Replaces the services that App's constructor installed. It comes before StartAt
                // so that the first scene's scripts already reach the desktop ones; the App's
                // destructor unsets them while `services` still exists.
                Application::SetServices(&services);
                if (std::string e = app.StartAt(options.scene); !e.empty()) {
                    err << "ridgeback: cannot load scene " << options.scene << ": " << e << '\n';
                    return 1;
                }
                services.SetNoticeSink([&](const std::string& text) { host.ShowNotice(text); });
                host.Run([&] {
                    services.Poll();
                    return services.quitRequested();
                });
                // The sink refers to the window, which is destroyed before `services`, so it is
                // taken away as soon as the loop ends.
                services.SetNoticeSink(nullptr);
                return 0;
            }
        }
    }
    out << "ridgeback: " << why
        << "; running the headless demo instead: through the main menu to Sky level 1, ridden by the "
           "autopilot"
        << std::endl;
    // The demo's own store unless one is named: a player's progress stays as it is.
    return RunMenuDemo(options, out, err);
}

int RunScreenshot(const CommandLine& given, std::ostream& out, std::ostream& err) {
    // Without --data-dir the picture is taken on a data directory of its own, removed at exit:
    // its --then clicks can buy bikes or skip levels, and a player's first-run pages are not to be
    // used up by a picture. Declared before the App, which keeps its files open to the end.
    ScratchDir scratch("screenshot");
    CommandLine options = given;
    // Must be settled before StartApp, which opens the store in the directory named here. An
    // explicit --data-dir is used as given, and its store can be changed by the steps.
    if (options.dataDir.empty()) {
        if (Status made = scratch.Create(); !made) {
            err << "ridgeback: " << made.message() << '\n';
            return 1;
        }
        options.dataDir = scratch.path();
    }
    std::unique_ptr<App> started = StartApp(options, err);
    if (!started) return 1;
    App& app = *started;
    if (std::string e = CheckScene(options, app); !e.empty()) {
        err << "ridgeback: " << e << '\n';
        return 2;
    }
    std::string why;
    std::unique_ptr<desktop::Window> window = desktop::MakeWindow(app.runtime(), app.ui(), why);
    // Nothing can take the place of the picture, so unlike RunPlay there is no fallback: a missing
    // window library is a failure.
    if (!window) {
        err << "ridgeback: cannot render offscreen: " << why << '\n';
        return 1;
    }
    desktop::Window& host = *window;
    host.SetAds(&app.ads().screen());
    desktop::DesktopOptions d = WindowOptions(options, app);
    d.offscreen = true;
    d.audio = false;
    d.vsync = false;
    if (std::string e = host.Open(d); !e.empty()) {
        err << "ridgeback: cannot render offscreen: " << e << '\n';
        return 1;
    }
    if (std::string e = app.StartAt(options.scene); !e.empty()) {
        err << "ridgeback: cannot load scene " << options.scene << ": " << e << '\n';
        return 1;
    }
    // Frames of 1/60 s up to the moment asked for, drawn only at the end; the scene's first frame
    // is the picture of 0 seconds.
    constexpr double kDt = 1.0 / 60.0;
    // Half a second is 30 frames plus the scene's first, so 31; 0 seconds gives 1. Taking off 1e-6
    // before rounding up keeps a quotient that lands a hair above 30 from adding a frame.
    const uint64_t frames = 1 + static_cast<uint64_t>(std::ceil(options.seconds / kDt - 1e-6));
    host.SetDrawing(false);
    // Starts at the full count although the loop below runs one frame fewer, because the drawn
    // frame at the end is the missing one. Half a second with one click makes 30 + 1 + 1 steps,
    // and 31 + 1 = 32 is reported.
    uint64_t stepped = frames;
    for (uint64_t f = 1; f < frames; ++f)
        host.Step(static_cast<float>(kDt));
    for (const std::string& step : options.steps) {
        if (step == "ad:close") {
            app.ads().screen().Close();
        } else if (step == "ad:finish") {
            app.ads().screen().Finish();
        } else if (step.rfind("wait:", 0) == 0) {
            double s = 0;
            ParseSeconds(step.substr(5), s);
            // For wait:0.05 this runs three frames, at t = 0, 1/60 and 2/60; the 1e-6 stops
            // rounding in t from adding a fourth. The Step shared by all the steps then follows as
            // usual.
            for (double t = 0; t + 1e-6 < s; t += kDt, ++stepped)
                host.Step(static_cast<float>(kDt));
        } else if (GameObject* button = app.runtime().FindPath(step)) {
            // What Click answers is not looked at: a path that names an object which does not take
            // the click goes on without a message. Only a path that names nothing ends the
            // command, before a picture is written.
            app.ui().Click(*button);
        } else {
            err << "ridgeback: --then " << step << ": no such object\n";
            return 1;
        }
        host.Step(static_cast<float>(kDt));
        ++stepped;
    }
    // Drawing must be back on and the capture asked for before this last Step, since that is the
    // frame that ends up in the file.
    host.SetDrawing(true);
    host.RequestCapture();
    host.Step(static_cast<float>(kDt));
    // The steady clock (CLOCK_MONOTONIC, shared by every process) when the frame was drawn: the
    // start-up benchmark compares it with the moment it started this process.
    const double drawnAt =
        std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (std::string e = desktop::WritePng(options.out, host.capture()); !e.empty()) {
        err << "ridgeback: " << e << '\n';
        return 1;
    }
    // Printed only once the file is written, so a script that reads this line can count on the
    // picture. The size is that of the captured image, not the one asked for.
    nlohmann::ordered_json line;
    line["screenshot"] = options.out;
    line["scene"] = app.runtime().activeScene().name();
    line["width"] = host.capture().width;
    line["height"] = host.capture().height;
    line["frames"] = stepped;
    line["drawnAt"] = drawnAt;
    out << line.dump() << std::endl;
    return 0;
}

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    if (Status parsed = ParseCommandLine(argc, argv, cl); !parsed) {
        err << "ridgeback: " << parsed.message() << "; " << UsageLine() << '\n';
        return 2;
    }
    // Set before a mode starts its App, so that messages logged during start-up follow it too.
    Debug::SetVerbose(cl.verbose);
    switch (cl.mode) {
    case CommandLine::Mode::Help:
        out << HelpText();
        return 0;
    case CommandLine::Mode::Play:
        return RunPlay(cl, out, err);
    case CommandLine::Mode::Demo:
        return RunDemo(cl, out, err);
    case CommandLine::Mode::Screenshot:
        return RunScreenshot(cl, out, err);
    case CommandLine::Mode::Analytics:
        return RunAnalytics(cl, out, err);
    case CommandLine::Mode::Autoplay: {
        AutoplayRequest request;
        // The result is not checked because the parser has already accepted this very text.
        ParseAutoplayLevel(cl.level, request);
        // Copied only when given: the autopilot's request has a frame time of its own, and
        // cl.frameDt would otherwise replace it with the default meant for the other modes.
        if (cl.frameDtGiven) request.frameDt = cl.frameDt;
        request.truck = cl.truck;
        // 0 means that no trace was asked for, as the parser refuses it as a value. The trace goes
        // to `err`, which leaves `out` to the result line.
        if (cl.trace > 0) {
            request.trace = &err;
            request.traceEvery = cl.trace;
        }
        return RunAutoplay(cl, request, out, err);
    }
    case CommandLine::Mode::Run: {
        RunnerOptions r;
        r.dataDir = cl.dataDir;
        r.contentDir = cl.contentDir;
        r.build = cl.build;
        r.frameDt = cl.frameDt;
        r.err = &err;
        if (cl.script == "-") {
            r.scriptName = "stdin";
            return RunScenario(std::cin, out, r);
        }
        // A directory opens as a stream that reads nothing: refused, not run as an empty script.
        std::error_code ec;
        // An error while looking counts as not a directory; a missing file therefore passes this
        // test and is reported by the failed open below.
        if (std::filesystem::is_directory(cl.script, ec)) {
            err << "ridgeback: cannot run script '" << cl.script << "': it is a directory\n";
            return 2;
        }
        std::ifstream file(cl.script);
        if (!file) {
            err << "ridgeback: cannot open script '" << cl.script << "'\n";
            return 2;
        }
        r.scriptName = cl.script;
        return RunScenario(file, out, r);
    }
    }
    // The cases above all return and the switch has no default, so this is reached only by a mode
    // that has been given no case.
    return 2;
}

} // namespace rb
