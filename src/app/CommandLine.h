#pragma once
// The command line of `ridgeback`:
//
//   ridgeback [--windowed WxH | --fullscreen] [--scene N] [--data-dir DIR] [--content-dir DIR]
//       the game in a window; with no display, one line saying so and the autopilot's ride of
//       Sky level 1 headless
//   ridgeback demo [--data-dir DIR] [--content-dir DIR]      the headless demo
//   ridgeback autoplay sky:N | water:N | stage:N [--truck K] [--frame-dt S] [--trace FRAMES] [--data-dir DIR]
//       [--content-dir DIR]
//       the autopilot rides level N (1-based) of that mode headless and prints one JSON line; the
//       store is a fresh temporary one unless --data-dir is given; stage:N rides stage N of the
//       stage build with truck K (0 to 5, default 0)
//   ridgeback run --script FILE|- [--data-dir DIR] [--frame-dt S] [--content-dir DIR]
//   ridgeback screenshot --out FILE.png [--scene N] [--seconds S] [--size WxH] [--data-dir DIR]
//       plays scene N for S seconds (frames of 1/60 s) through the offscreen video driver, which
//       needs no display, and writes the last frame as a PNG
//   ridgeback analytics [--last N | --counts] [--data-dir DIR]
//       the analytics events kept on this device, a JSON line each
//   ridgeback --help
//
// Every command takes --build NAME, the build list to play (content/builds/NAME.json; "main" unless
// told, "stage" for the stage family); `autoplay stage:N` plays the stage build by itself.
//
// Options take their value as the next argument or after '=' (--frame-dt=0.02). A bad command
// line exits 2 with a one-line usage message on standard error.
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Status.h"

namespace rb {

struct CommandLine {
    enum class Mode { Play, Demo, Run, Screenshot, Autoplay, Analytics, Help };
    Mode mode = Mode::Play;
    std::string script;         // run: a file, or "-" for standard input
    std::string dataDir;        // empty: the default (demo) or a fresh temporary directory (run)
    std::string contentDir;     // empty: the content the binary was built with
    std::string build = "main"; // --build NAME: content/builds/NAME.json
    double frameDt = 1.0 / 60.0;
    bool frameDtGiven = false;
    // Play and screenshot.
    int scene = 0;                  // build index
    int width = 1280, height = 720; // --windowed / --size, pixels
    bool fullscreen = false;
    // Screenshot.
    double seconds = 0;
    std::string out;
    // Screenshot: steps after the seconds, in order: an object path (that button is clicked),
    // ad:close or ad:finish (the ad on screen), wait:S (S more seconds); a frame runs after each.
    std::vector<std::string> steps;
    // Autoplay: "sky:N" or "water:N" as given; --trace N: a line of the ride on standard error
    // every N frames (0: none).
    std::string level;
    int trace = 0;
    // Analytics: the newest N events only (0: all), or a count per name.
    int last = 0;
    bool counts = false;
    // Every log line on standard error, not only the errors.
    bool verbose = false;
    int truck = 0; // stage:N, the truck ridden (0..5)
};

// Fails with what is wrong with argv.
Status ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

std::string_view UsageLine();
std::string HelpText();

// The whole program: parses argv and runs what it asks for. Returns the exit code.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The headless demo: loads build index 0, plays a few seconds (pressing the demo button on the
// way) and prints one JSON summary line. 0 when it ran, 1 when its scene could not be loaded.
int RunDemo(const CommandLine& options, std::ostream& out, std::ostream& err);

// The game in a window until it is closed; without a display (or an OpenGL 3.3 context) one line
// on `out` saying so, then the autopilot rides Sky level 1 headless and prints its line.
int RunPlay(const CommandLine& options, std::ostream& out, std::ostream& err);

// Prints the analytics queue of the data directory. 1 when it cannot be read.
int RunAnalytics(const CommandLine& options, std::ostream& out, std::ostream& err);

// Renders options.scene after options.seconds of play into options.out; one JSON line on `out`.
// 1 when the scene, the offscreen context or the file fails (the reason on `err`).
int RunScreenshot(const CommandLine& options, std::ostream& out, std::ostream& err);

} // namespace rb
