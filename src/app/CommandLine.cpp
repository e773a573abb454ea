#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>

#include "app/App.h"
#include "app/ScenarioRunner.h"
#include "app/demo/DemoCounter.h"
#include "host/headless/HeadlessHost.h"
#include "platform/core/Runtime.h"
#include "platform/ui/UiSystem.h"

namespace rb {

std::string_view UsageLine() {
    return "usage: ridgeback [--data-dir DIR] [--content-dir DIR] | ridgeback run --script FILE|- "
           "[--data-dir DIR] "
           "[--frame-dt S] [--content-dir DIR] | ridgeback --help";
}

std::string HelpText() {
    std::string s;
    s += "Ridgeback, a 3D motorbike stunt game.\n\n";
    s += "  ridgeback [--data-dir DIR] [--content-dir DIR]\n";
    s += "      Plays the game. There is no window yet: it runs the headless demo and prints a summary.\n";
    s += "  ridgeback run --script FILE|- [--data-dir DIR] [--frame-dt S] [--content-dir DIR]\n";
    s += "      Runs a scenario script (- reads standard input to its end first), headless, with frames of\n";
    s += "      S seconds (default 1/60) as fast as the machine allows. The data directory defaults to a\n";
    s += "      fresh temporary one, removed at exit, so a script never touches a player's progress.\n";
    s += "  ridgeback --help\n\n";
    s += "Data lives in $XDG_DATA_HOME/ridgeback (else ~/.local/share/ridgeback) unless --data-dir is "
         "given.\n\n";
    s += RunnerHelp();
    return s;
}

namespace {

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

} // namespace

std::string ParseCommandLine(int argc, const char* const* argv, CommandLine& out) {
    out = CommandLine{};
    int i = 1;
    if (i < argc && std::string_view(argv[i]) == "run") {
        out.mode = CommandLine::Mode::Run;
        ++i;
    }
    bool haveScript = false;
    for (; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            out.mode = CommandLine::Mode::Help;
            return {};
        }
        if (arg.substr(0, 2) != "--") return "unexpected argument '" + std::string(arg) + "'";
        std::string_view name = arg;
        std::string value;
        bool haveValue = false;
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
            haveValue = true;
        }
        const bool known =
            name == "--script" || name == "--data-dir" || name == "--frame-dt" || name == "--content-dir";
        if (!known) return "unknown option '" + std::string(name) + "'";
        if ((name == "--script" || name == "--frame-dt") && out.mode != CommandLine::Mode::Run)
            return std::string(name) + " belongs to 'ridgeback run'";
        if (!haveValue) {
            if (i + 1 >= argc) return std::string(name) + " needs a value";
            value = argv[++i];
        }
        if (value.empty()) return std::string(name) + " needs a value";
        if (name == "--script") {
            out.script = value;
            haveScript = true;
        } else if (name == "--data-dir") {
            out.dataDir = value;
        } else if (name == "--content-dir") {
            out.contentDir = value;
        } else if (!ParseFrameDt(value, out.frameDt)) {
            return "--frame-dt needs seconds between 0.000001 and 1, got '" + value + "'";
        }
    }
    if (out.mode == CommandLine::Mode::Run && !haveScript)
        return "run needs --script FILE (or - for standard input)";
    return {};
}

int RunDemo(const CommandLine& options, std::ostream& out, std::ostream& err) {
    out << "ridgeback: no window yet; running the headless demo instead" << std::endl;
    AppOptions o;
    o.dataDir = options.dataDir;
    o.contentDir = options.contentDir;
    App app(o);
    if (!app.error().empty()) {
        err << "ridgeback: " << app.error() << '\n';
        return 1;
    }
    Runtime& runtime = app.runtime();
    if (std::string e = runtime.LoadNow(0); !e.empty()) {
        err << "ridgeback: cannot load the demo scene: " << e << '\n';
        return 1;
    }
    HeadlessHost host(runtime, options.frameDt);
    // Three seconds of play, with a press of the demo button at the end of the first two.
    constexpr int kSeconds = 3;
    int presses = 0;
    for (int s = 0; s < kSeconds; ++s) {
        host.RunFor(1.0);
        if (s + 1 < kSeconds) {
            if (GameObject* button = runtime.FindPath("/Canvas/Button"))
                presses += app.ui().Click(*button) ? 1 : 0;
            host.Step();
        }
    }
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

int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err) {
    CommandLine cl;
    if (std::string error = ParseCommandLine(argc, argv, cl); !error.empty()) {
        err << "ridgeback: " << error << "; " << UsageLine() << '\n';
        return 2;
    }
    switch (cl.mode) {
    case CommandLine::Mode::Help:
        out << HelpText();
        return 0;
    case CommandLine::Mode::Demo:
        return RunDemo(cl, out, err);
    case CommandLine::Mode::Run: {
        RunnerOptions r;
        r.dataDir = cl.dataDir;
        r.contentDir = cl.contentDir;
        r.frameDt = cl.frameDt;
        r.err = &err;
        if (cl.script == "-") {
            r.scriptName = "stdin";
            return RunScenario(std::cin, out, r);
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
    return 2;
}

} // namespace rb
