#pragma once
// One level ridden by the autopilot: `ridgeback autoplay sky:N | water:N | stage:N`, the runner's `autoplay`
// command, the no-display demo, the tests and the level benchmark.
//
// RideLevel stores the level (0-based, under "level" or "clevel"), loads the mode's level scene
// (build index 1 Sky, 2 Water) and hands it to RideLoadedLevel. That one rides whatever level scene
// is loaded (by RideLevel, a script or a menu) through the ride controls and stops when the level
// controller shows its completion or failure panel, or when the time limit has passed (a failure).
// Frames are of a fixed duration, as fast as the machine goes.
#include <cstdint>
#include <iosfwd>
#include <string>

namespace rb {

class App;
struct AppOptions;
class HeadlessHost;
struct CommandLine;

inline constexpr double kMaxPausedSeconds = 600;

struct AutoplayRequest {
    bool water = false;
    // A stage of the stage build: "level" is stored as the stage number, the scene "Stage_1" is
    // loaded and its result relay is watched; `truck` is the truck ridden (0..5, "truckSelected").
    bool stage = false;
    int truck = 0;
    int level = 1;         // as the player sees it: 1..30 (Sky), 1..10 (Water), 1..15 (stage)
    double frameDt = 0.02; // RideLevel's frames; RideLoadedLevel runs at its host's
    // Game seconds of riding before giving up (a failure). A game that stays paused (time scale
    // 0) for kMaxPausedSeconds of unscaled time ends the ride with an error instead.
    double maxGameSeconds = 240;
    // When set, a line every `traceEvery` frames: time, the vehicle's position, speed, buttons.
    std::ostream* trace = nullptr;
    int traceEvery = 10;
};

struct AutoplayResult {
    std::string error; // the scene could not be ridden at all (load failed, no controls, ...)
    bool complete = false;
    bool water = false; // the mode of the controller that was ridden
    bool stage = false; // a stage scene's relay was watched
    // Game seconds from the level's open (RideLoadedLevel: from its start) to the result panel, or
    // to giving up.
    double time = 0;
    // Game seconds from the level's open to the vehicle reaching the finish volume; -1: never.
    double finishTime = -1;
    int coinsBefore = 0, coinsAfter = 0;
    uint64_t frames = 0;
    int revives = 0; // Water: dead ends survived on the way
};

// Parses "sky:N", "water:N" or "stage:N" (N within the mode's ladder); "" or what is wrong.
std::string ParseAutoplayLevel(const std::string& text, AutoplayRequest& out);

// Rides one level in an App that has no scene loaded yet (or any scene: it is replaced).
AutoplayResult RideLevel(App& app, const AutoplayRequest& request);

// Rides the level scene that is loaded and has run its first frame, with the frames of `host`
// (request.water, level and frameDt are not used: the live controller tells the mode). A stage
// scene, which has no level controller, is ridden to its result relay's panels. On return
// the autopilot's buttons are released and the scene is left as the ride left it, the result panel
// up when there was a result. An error, and no frame run, when no level controller or no active
// ride controls are there.
AutoplayResult RideLoadedLevel(App& app, HeadlessHost& host, const AutoplayRequest& request);

// The result as the one JSON line `ridgeback autoplay` prints.
std::string AutoplayLine(const AutoplayRequest& request, const AutoplayResult& result);

// The options of a headless run (autoplay, the no-display demo) from its command line: the
// content and data directories it names; without a data directory the store lives and dies with
// the process, in memory, so that no file is made for it and a player's progress is never touched.
AppOptions HeadlessAppOptions(const CommandLine& options);

// `ridgeback autoplay MODE:N`: a fresh store in memory unless options.dataDir is set; prints the
// line. Exit code 0 complete, 1 failed (or could not ride), 2 bad arguments.
int RunAutoplay(const CommandLine& options, const AutoplayRequest& request, std::ostream& out,
                std::ostream& err);

} // namespace rb
