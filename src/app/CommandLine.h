#pragma once
// The command line of `ridgeback`:
//
//   ridgeback [--data-dir DIR] [--content-dir DIR]          the game (today: the headless demo)
//   ridgeback run --script FILE|- [--data-dir DIR] [--frame-dt S] [--content-dir DIR]
//   ridgeback --help
//
// Options take their value as the next argument or after '=' (--frame-dt=0.02). A bad command
// line exits 2 with a one-line usage message on standard error.
#include <iosfwd>
#include <string>
#include <string_view>

namespace rb {

struct CommandLine {
    enum class Mode { Demo, Run, Help };
    Mode mode = Mode::Demo;
    std::string script;     // run: a file, or "-" for standard input
    std::string dataDir;    // empty: the default (demo) or a fresh temporary directory (run)
    std::string contentDir; // empty: the content the binary was built with
    double frameDt = 1.0 / 60.0;
};

// "" when argv parsed, else what is wrong with it.
std::string ParseCommandLine(int argc, const char* const* argv, CommandLine& out);

std::string_view UsageLine();
std::string HelpText();

// The whole program: parses argv and runs what it asks for. Returns the exit code.
int RunCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

// The headless demo: loads build index 0, plays a few seconds (pressing the demo button on the
// way) and prints one JSON summary line. 0 when it ran, 1 when its scene could not be loaded.
int RunDemo(const CommandLine& options, std::ostream& out, std::ostream& err);

} // namespace rb
