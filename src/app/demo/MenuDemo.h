#pragma once
// `ridgeback` without a display: the game played headless from its front door. It presses through
// the main menu the way a player does (Play, Select, Sky, level 1 — only buttons that show and
// are open), waits out the loading pause, lets the autopilot ride the level, and prints a line per
// menu step and then the ride's JSON line (as `ridgeback autoplay sky:1` prints it).
#include <iosfwd>

namespace rb {

struct CommandLine;

// A fresh temporary store unless options.dataDir is set. Exit code 0 when the level was
// completed, 1 otherwise.
int RunMenuDemo(const CommandLine& options, std::ostream& out, std::ostream& err);

} // namespace rb
