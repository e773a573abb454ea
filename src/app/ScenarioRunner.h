#pragma once
// The scenario runner: drives the application headless, one command per line, and prints one
// JSON object per line for each query. QA, tests and benchmarks all speak this language; keep it
// as it is and extend it only by adding commands. RunnerHelp() below is the reference.
//
// Exit codes: 0 every line ran, 1 an `expect` failed, 2 a bad script (unknown command, type,
// field, operation, object path or scene, a wrong argument, a scene file that fails to load).
// Messages for 1 and 2 go to the error stream as "<script>:<line>: <what>".
#include <cstdint>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/JsonText.h"
#include "platform/core/Reflection.h"

namespace rb {

struct RunnerOptions {
    // Where the store lives; empty: a fresh temporary directory, removed when the run ends, so
    // that a script never touches a player's progress. Ignored with memoryStore.
    std::string dataDir;
    // Empty: the content the binary was built with.
    std::string contentDir;
    // The build list to play: content/builds/<build>.json.
    std::string build = "main";
    // Seconds of unscaled time per frame.
    double frameDt = 1.0 / 60.0;
    // Keep the store in memory (in-process tests); `restart` still keeps its values.
    bool memoryStore = false;
    // Names the script in messages.
    std::string scriptName = "script";
    // Messages for exit codes 1 and 2; null: standard error.
    std::ostream* err = nullptr;
};

// One line of a script that holds a command.
struct ScriptCommand {
    int line = 0;                  // 1-based
    std::vector<std::string> args; // args[0] is the command
    std::string text;              // the line as written, trimmed
};

// Splits a line into arguments: separated by spaces or tabs; an argument that starts with a
// double quote runs to the closing quote and may hold spaces (\" and \\ inside stand for " and \);
// an argument that starts with # begins a comment that runs to the end of the line.
// False, with error set, for an unterminated quote or text glued to a closing quote.
bool SplitScriptLine(std::string_view line, std::vector<std::string>& args, std::string& error);

// Reads a whole script and checks each command's name, argument count and literal arguments
// (numbers, key names). False with errorLine and error set at the first bad line.
bool ParseScript(std::istream& in, std::vector<ScriptCommand>& out, int& errorLine, std::string& error);

// A `set` or `expect` value: JSON when it parses, else the text itself. False, with `error`, for
// JSON nested deeper than kMaxJsonDepth: the matching and printing of values recurse per level.
bool ScriptValue(std::string_view text, Json& out, std::string& error);

// `expect` matching: an expected object matches when every key it names matches (others are
// ignored); arrays match element by element with equal length; numbers match when they differ
// by at most 1e-5 or by 1e-5 of their size; anything else must be equal.
bool JsonMatches(const Json& expected, const Json& actual);
// `expect ... contains`: the array holds a matching element, or the string holds the text.
bool JsonContains(const Json& container, const Json& expected);

// Runs a script to its end, or to the first failed `expect` or bad line. Returns the exit code.
int RunScenario(std::istream& script, std::ostream& out, const RunnerOptions& options);

// The language, for `ridgeback --help` and the README.
std::string_view RunnerHelp();

} // namespace rb
