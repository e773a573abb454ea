// The scenario runner: scripts of commands run headless against a live App.
//
// Sections:
//   1. Reference       the reference text (RunnerHelp)
//   2. Parsing         splitting lines and checking commands (ParseScript)
//   3. JSON            JSON output and `expect` matching
//   4. Finding things  objects, components and fields in the loaded scenes
//   5. The runner      one method per command
#include "app/ScenarioRunner.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>

#include "app/App.h"
#include "app/RunnerSdk.h"
#include "app/RunnerServices.h"
#include "app/ScratchDir.h"
#include "app/autopilot/Autoplay.h"
#include "host/desktop/ImageFile.h"
#include "host/desktop/Window.h"
#include "host/headless/HeadlessHost.h"
#include "host/sdk/AdSystem.h"
#include "host/sdk/AnalyticsRecorder.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/JsonText.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/UiSystem.h"
#include "state/RunValues.h"

namespace rb {

// ---------------------------------------------------------------------------------------------
// 1. Reference

std::string_view RunnerHelp() {
    // Built on the first call and kept for the life of the program, because the returned
    // string_view points into it. A plain local string would leave the caller with a dangling
    // view.
    static const std::string help =
        std::string(
            R"(Scenario scripts: one command per line. Arguments are separated by spaces; an argument that
starts with " runs to the closing " and may hold spaces (\" and \\ inside stand for " and \).
An argument that starts with # begins a comment that runs to the end of the line.
The run starts like a fresh application (class-wide values empty, store opened) and loads no
scene until told. Queries print one JSON object per line on standard output.

  load <index or name>          load that scene of the build list, run frames until it has run
                                its first frame
  frames <n>                    run n frames
  wait <s>                      run whole frames until s seconds of unscaled time have passed
  wait-game <s>                 run whole frames until s seconds of scaled game time have passed
                                (an error when game time stands still for 600 s of unscaled time:
                                the time scale at 0, or a full-screen ad left on screen)
  call <Type> <Operation> [arg] call a named operation on the first live component of that type
                                (or a type derived from it) in scene order;
                                <Type>@<object path> picks the one on that object
  set <Type>.<field> <value>    set a reflected field (<Type>@<path>.<field> likewise); the value
                                is read as JSON when it parses, else as a string; references take
                                an object path
  get <Type>.<field>            {"get":"Type.field","value":V}; Camera alone is the camera the
                                player sees (get Camera.fieldOfView)
  get Transform@<object path>.position | .rotation | .eulerAngles
                                the object's world position [x,y,z], rotation [x,y,z,w] or Euler
                                angles [x,y,z] (degrees, each in [0, 360))
  active <object path>          {"active":"<path>","value":true/false} (active in the hierarchy)
  prefs get <key>               {"prefs":"<key>","value":n or null}
  prefs set <key> <int>         write the store (committed at once)
  prefs dump                    {"prefs":{...every key...}}
  press <object path>           click that UI button if it is active and interactable, then run
                                one frame: {"press":"<path>","clicked":true/false}
  down <object path>            pointer down on a UI element, then run one frame
  up <object path>              pointer up on a UI element, then run one frame
  key <Name>                    that key goes down in the next frame (Escape, G, R, E, C, ...)
  log                           {"log":"info" or "error","text":...} per log line since the
                                previous log
  events                        {"event":"<name>"} per analytics event since the previous events
  scene                         {"scene":<build index>,"name":...,"timeScale":...,"time":...}
  autoplay [max game seconds]   the autopilot rides the loaded level scene through its ride
                                controls, frame by frame, until the completion or failure panel
                                shows or the game seconds (default 240) have passed (failed):
                                {"autoplay":"complete" or "failed","time":<game s>,
                                "coinsBefore":n,"coinsAfter":n}; its buttons are released at the
                                end and the scene is left as it stands (the result panel up). It
                                closes a full-screen ad that comes up, as a player would. In a
                                stage scene (--build stage) it watches the result relay's panels. A
                                script error without a level controller (or relay) or ride
                                controls, or when the game stays paused for 600 s of unscaled time
  shot <file.png> [WxH]         run one frame and draw it as a player sees it (offscreen, on Mesa's
                                software renderer; 1280x720 unless told), writing it as a PNG:
                                {"shot":"<file>","width":w,"height":h}. The first shot opens the
                                offscreen window; frames before and after it are not drawn
  restart                       a normal exit and a new start on the same data directory:
                                class-wide values empty, store reopened; log lines and events
                                written before or during the exit are still reported by the next
                                log / events
)") + kRunnerSdkHelp +
        kRunnerServicesHelp +
        R"(  expect <query> <json>         run the query (get, active, prefs get, scene, events, log,
                                analytics, autoplay, sdk showing, sdk banners) and compare its value with the JSON (for events the
                                array of names, for log the array of texts; both advance as the
                                plain query does; expect autoplay [s] <json> rides as
                                autoplay [s] does)
  expect <query> contains <json>
                                passes when the array holds that element or the string holds
                                that text

Object paths: /Root/Child/... over the loaded scenes (surviving objects included); a bare name
means the first object with that name. Matching: an expected object matches when every key it
names matches; arrays match element by element with equal length; numbers match within 1e-5 or
1e-5 of their size. JSON holding spaces must be quoted: expect scene "{\"name\": \"Demo\"}".
A value nested deeper than 128 arrays or objects is a bad script.

Exit code: 0 every line ran, 1 an expect failed, 2 a bad script (the message names the line).
)";
    return help;
}

// ---------------------------------------------------------------------------------------------
// 2. Parsing

bool SplitScriptLine(std::string_view line, std::vector<std::string>& args, std::string& error) {
    // ParseScript hands the same vector in for every line, so the arguments of the line before
    // must go first. After an error the vector holds the arguments split so far.
    args.clear();
    // The carriage return counts as a space, so a script with CRLF line ends splits the same as
    // one with LF.
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    std::size_t i = 0;
    const std::size_t n = line.size();
    while (true) {
        while (i < n && isSpace(line[i]))
            ++i;
        // A # is looked at only where an argument would begin: Demo#2 stays one argument, and a
        // quoted "#x" is an argument too, since its first character is the quote. A blank or
        // comment line succeeds with no arguments.
        if (i >= n || line[i] == '#') return true;
        std::string arg;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < n) {
                char c = line[i];
                if (c == '"') {
                    closed = true;
                    ++i;
                    break;
                }
                // Just these two escapes are undone. In any other pair the backslash stays in the
                // text, so a JSON escape such as \n inside quotes reaches the JSON parser whole.
                if (c == '\\' && i + 1 < n && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                    arg += line[i + 1];
                    i += 2;
                    continue;
                }
                arg += c;
                ++i;
            }
            // A quoted argument has to close on its own line, as ParseScript hands over one line
            // at a time.
            if (!closed) {
                error = "unterminated quote";
                return false;
            }
            // "a"b is refused instead of being joined to ab or split in two. The same goes for
            // "a"#note: a comment needs a space before it.
            if (i < n && !isSpace(line[i])) {
                error = "text right after a closing quote (put a space after it, or quote JSON that holds "
                        "spaces as a whole)";
                return false;
            }
        } else {
            // Quotes inside an unquoted argument are ordinary characters, so {"a":1} arrives
            // unchanged and JSON without spaces needs no quoting.
            while (i < n && !isSpace(line[i]))
                arg += line[i++];
        }
        // An empty pair of quotes gets here too and counts as an argument, an empty one.
        args.push_back(std::move(arg));
    }
}

namespace {

// One row of the command table. CheckCommand holds a line's argument count against minArgs and
// maxArgs, and shows usage when it is outside them.
struct CommandSpec {
    std::string_view name;
    int minArgs; // not counting the command itself
    int maxArgs;
    std::string_view usage;
};

// A new command needs a row here and a branch in Runner::Execute. The minimum counts are what let
// CheckCommand and Execute index a[1] or a[2] without asking for the size; where the count depends
// on a subcommand, as for prefs, CheckCommand narrows it further.
constexpr CommandSpec kCommands[] = {
    {"load", 1, 1, "load <index or name>"},
    {"frames", 1, 1, "frames <n>"},
    {"wait", 1, 1, "wait <seconds>"},
    {"wait-game", 1, 1, "wait-game <seconds>"},
    {"call", 2, 3, "call <Type>[@<object path>] <Operation> [arg]"},
    {"set", 2, 2, "set <Type>[@<object path>].<field> <value>"},
    {"get", 1, 1, "get <Type>[@<object path>].<field>"},
    {"active", 1, 1, "active <object path>"},
    {"prefs", 1, 3, "prefs get <key> | prefs set <key> <int> | prefs dump"},
    {"press", 1, 1, "press <object path>"},
    {"down", 1, 1, "down <object path>"},
    {"up", 1, 1, "up <object path>"},
    {"key", 1, 1, "key <Name>"},
    {"log", 0, 0, "log"},
    {"events", 0, 0, "events"},
    {"scene", 0, 0, "scene"},
    {"autoplay", 0, 1, "autoplay [max game seconds]"},
    {"restart", 0, 0, "restart"},
    {"shot", 1, 2, "shot <file.png> [WxH]"},
    {"sdk", 1, 4,
     "sdk "
     "<ads|second|latency|showing|finish|close|failshow|app|banners|clock|remote|deps|token|message|stall> "
     "..."},
    {"analytics", 0, 0, "analytics"},
    {"expect", 2, 5, "expect <query> [contains] <json>"},
};

// The result points into the constant table, so it stays valid for good; nullptr means the command
// is unknown.
const CommandSpec* FindCommand(std::string_view name) {
    for (const auto& c : kCommands)
        if (c.name == name) return &c;
    return nullptr;
}

std::string Quote(std::string_view s) {
    return "'" + std::string(s) + "'";
}

// A script's waits are bounded, so that a slip of the pen (1e30) is refused instead of running for
// ever: an hour of game time, or a million frames (over four hours at 1/60 s).
constexpr double kMaxWaitSeconds = 3600;
constexpr uint64_t kMaxFrames = 1'000'000;

// The whole text must be digits: for "12x" the conversion stops before the end and the count is
// refused, as are "-1" and an empty text. On false, out may still have been written, for instance
// with a number above the limit.
bool ParseCount(std::string_view s, uint64_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && out <= kMaxFrames;
}

// from_chars also takes exponents, so 1e2 is 100 seconds. It reads "inf" and "nan" as well, which
// the range tests turn down.
bool ParseSeconds(std::string_view s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(out) && out >= 0 &&
           out <= kMaxWaitSeconds;
}

// Negative numbers pass, a leading + does not. A number that does not fit 32 bits, such as
// 2147483648, makes from_chars report an error and so is refused, not wrapped. Load also uses this
// to tell a build index from a scene name.
bool ParseInt32(std::string_view s, int32_t& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

// "WxH", each side 16 .. 4096 pixels.
bool ParseShotSize(std::string_view s, int& w, int& h) {
    // Splits at the first x: "1280x720" gives "1280" and "720", while "64x64x2" leaves "64x2" for
    // the height, which is no integer.
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos) return false;
    int32_t a = 0, b = 0;
    if (!ParseInt32(s.substr(0, x), a) || !ParseInt32(s.substr(x + 1), b)) return false;
    if (a < 16 || b < 16 || a > 4096 || b > 4096) return false;
    // Written only after both sides have passed, so a refused size leaves the caller's values as
    // they were.
    w = a;
    h = b;
    return true;
}

// How many arguments after "expect" the query takes (its own name included); 0 when unknown.
std::size_t ExpectQueryLength(const std::vector<std::string>& a, std::string& error) {
    // CheckCommand and Runner::Expect both ask here, so they agree on where the query ends and the
    // JSON begins. In "expect prefs get coins 5" the query takes 3 arguments, which puts the JSON
    // at a[4].
    if (a.size() < 2) return 0;
    const std::string& q = a[1];
    if (q == "scene" || q == "events" || q == "log" || q == "analytics") return 1;
    // The limit is optional: a number followed by more words is the limit, else the JSON.
    if (q == "autoplay") {
        double seconds = 0;
        // "expect autoplay 30 {...}" has four arguments and a[2] is a number, so 30 is the limit
        // and the query length is 2. "expect autoplay 5" has three, so 5 is the JSON. With
        // "contains" in a[2] the number test fails and the length is 1.
        return a.size() > 3 && ParseSeconds(a[2], seconds) ? 2 : 1;
    }
    if (q == "get" || q == "active") return 2;
    if (q == "sdk") {
        if (a.size() > 2 && RunnerSdk::IsQuery(a[2])) return 2;
        error = "expect: only 'sdk showing' and 'sdk banners' can be expected";
        return 0;
    }
    if (q == "prefs") {
        if (a.size() > 2 && a[2] == "get") return 3;
        error = "expect: only 'prefs get <key>' can be expected";
        return 0;
    }
    error = "expect: unknown query " + Quote(q) +
            " (get, active, prefs get, scene, events, log, analytics, autoplay, sdk)";
    return 0;
}

// Checks what can be checked before anything runs; "" when the command is well formed.
std::string CheckCommand(const std::vector<std::string>& a) {
    // Needs at least one argument; ParseScript skips empty lines before calling. Types, object
    // paths and scene names depend on the running application, so they are not looked at here and
    // raise a ScriptError when the line runs.
    const CommandSpec* spec = FindCommand(a[0]);
    if (!spec) return "unknown command " + Quote(a[0]);
    // The table counts arguments without the command, while a[0] is the command itself.
    const int count = static_cast<int>(a.size()) - 1;
    if (count < spec->minArgs || count > spec->maxArgs)
        return std::string(spec->name) + ": wrong number of arguments (usage: " + std::string(spec->usage) +
               ")";
    const std::string& c = a[0];
    if (c == "frames") {
        uint64_t n = 0;
        if (!ParseCount(a[1], n))
            return "frames: expected a whole number of frames (0 to 1000000), got " + Quote(a[1]);
    } else if (c == "wait" || c == "wait-game" || (c == "autoplay" && a.size() > 1)) {
        double s = 0;
        if (!ParseSeconds(a[1], s))
            return c + ": expected seconds (a number from 0 to 3600), got " + Quote(a[1]);
    } else if (c == "key") {
        if (!KeyFromName(a[1])) return "key: unknown key " + Quote(a[1]);
    } else if (c == "shot" && a.size() > 2) {
        int w = 0, h = 0;
        if (!ParseShotSize(a[2], w, h)) return "shot: expected a size like 1280x720, got " + Quote(a[2]);
    } else if (c == "sdk") {
        // The sdk subcommands are shared out between two classes. Execute picks the class with the
        // same Handles test, so a line is run by the class that checked it.
        return RunnerServices::Handles(a[1]) ? RunnerServices::Check(a) : RunnerSdk::Check(a);
    } else if (c == "prefs") {
        const std::string& sub = a[1];
        if (sub == "get" || sub == "set" || sub == "dump") {
            // These counts include the word prefs: "prefs get coins" is 3, "prefs set coins 5" is
            // 4, "prefs dump" is 2. The table's range of 1 to 3 arguments alone would let "prefs
            // get" through, and Prefs would then read past the end.
            std::size_t want = sub == "get" ? 3 : sub == "set" ? 4 : 2;
            if (a.size() != want)
                return "prefs: wrong number of arguments (usage: " + std::string(spec->usage) + ")";
            int32_t v = 0;
            if (sub == "set" && !ParseInt32(a[3], v))
                return "prefs set: expected a 32-bit integer value, got " + Quote(a[3]);
        } else {
            return "prefs: unknown subcommand " + Quote(sub) + " (get, set, dump)";
        }
    } else if (c == "set" || c == "expect") {
        std::string error;
        Json value;
        // The value is parsed for its error only and read again when the line runs. In both
        // commands it is the last argument. Text that is not JSON is no error here, since
        // ScriptValue turns it into a string; too deep a nesting is.
        if (!ScriptValue(a.back(), value, error)) return c + ": the value's " + error;
    }
    if (c == "expect") {
        std::string error;
        std::size_t q = ExpectQueryLength(a, error);
        // The helper returns 0 for a query it does not know and leaves the reason in error.
        if (q == 0) return error;
        // The query may claim more words than the line has ("expect prefs get" with no key).
        std::size_t rest = a.size() > 1 + q ? a.size() - 1 - q : 0;
        // "expect events contains ride" has 4 arguments and a query of 1, so rest is 2 and a[2] is
        // the keyword. A lone contains is taken as the keyword too and refused for lack of a
        // value; to expect that very text, write it as a JSON string: "\"contains\"".
        bool contains = rest >= 1 && a[1 + q] == "contains";
        if (contains ? rest != 2 : rest != 1)
            return "expect: wrong number of arguments after the query (usage: expect <query> [contains] "
                   "<json>; "
                   "quote JSON that holds spaces)";
    }
    return {};
}

std::string Trimmed(std::string_view line) {
    std::size_t b = line.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos) return {};
    std::size_t e = line.find_last_not_of(" \t\r\n");
    return std::string(line.substr(b, e - b + 1));
}

} // namespace

// The whole script is split and checked before the first command runs, so a typo in the last line
// stops the run before anything has happened. It ends at the first bad line; errorLine and error
// are set only then.
bool ParseScript(std::istream& in, std::vector<ScriptCommand>& out, int& errorLine, std::string& error) {
    out.clear();
    std::string text;
    int number = 0;
    std::vector<std::string> args;
    while (std::getline(in, text)) {
        // Blank and comment lines are counted as well, so the number matches what an editor shows,
        // starting at 1.
        ++number;
        std::string e;
        if (!SplitScriptLine(text, args, e)) {
            errorLine = number;
            error = e;
            return false;
        }
        if (args.empty()) continue;
        e = CheckCommand(args);
        if (!e.empty()) {
            errorLine = number;
            error = e;
            return false;
        }
        // The arguments are copied, not moved, because the next line fills the same vector again.
        out.push_back({number, args, Trimmed(text)});
    }
    return true;
}

// ---------------------------------------------------------------------------------------------
// 3. JSON

namespace {

// Float fields come out of reflection as doubles (0.1f reads 0.10000000149011612); print them
// with the digits the float really has.
Json Tidy(const Json& v) {
    if (v.is_number_float()) {
        double d = v.get<double>();
        float f = static_cast<float>(d);
        // A double that survives the trip through float unchanged is taken for a float. 0.1f
        // arrives as 0.10000000149011612, its shortest float text is "0.1", and reading that back
        // as a double gives 0.1, which prints short. A double such as 0.1 itself has no exact
        // float and is returned as it is.
        if (std::isfinite(d) && static_cast<double>(f) == d) {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, f);
            double shortest = d;
            // to_chars writes no terminating zero, so r.ptr marks where the digits end.
            std::from_chars(buf, r.ptr, shortest);
            return shortest;
        }
        return v;
    }
    if (v.is_array()) {
        Json a = Json::array();
        for (const auto& x : v)
            a.push_back(Tidy(x));
        return a;
    }
    if (v.is_object()) {
        Json o = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it)
            o[it.key()] = Tidy(it.value());
        return o;
    }
    return v;
}

// The indent of -1 keeps the output on one line, which the one-object-per-line format rests on.
// With the replace handler, bytes that are not valid UTF-8 in a name or log text become a
// replacement character; the default handler would throw an exception that RunScenario does not
// catch.
std::string Dump(const Json& v) {
    return Tidy(v).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// An object whose keys keep the order given.
std::string Line(std::initializer_list<std::pair<std::string_view, Json>> fields) {
    std::string s = "{";
    for (const auto& [k, v] : fields) {
        // More than the opening brace means a field has been written already, so a comma is due.
        if (s.size() > 1) s += ',';
        // The key goes through Dump as a JSON string to get its quotes and escapes.
        s += Dump(Json(std::string(k)));
        s += ':';
        s += Dump(v);
    }
    s += '}';
    return s;
}

// A bad line: ends the run with exit code 2.
struct ScriptError {
    // The message alone, without a position: RunScenario puts the script name and line number in
    // front.
    std::string what;
};

// Checked by ParseScript, so a value that reaches a running line is a good one.
Json ValueFromText(const std::string& text) {
    Json v;
    std::string error;
    if (!ScriptValue(text, v, error)) throw ScriptError{error};
    return v;
}

} // namespace

// Returns false only for a value nested too deep, which is tested on the raw text before parsing.
// Text that does not parse becomes a string, so /Root/Door needs no JSON quotes. An argument
// written "12" has lost its quotes in SplitScriptLine and reads as the number 12; "\"12\"" gives
// the string.
bool ScriptValue(std::string_view text, Json& out, std::string& error) {
    if (error = JsonDepthError(text); !error.empty()) return false;
    if (!ParseJson(text, out).empty()) out = Json(std::string(text));
    return true;
}

// The order of the arguments matters. An expected {"a":1} matches an actual {"a":1,"b":2}, but not
// the other way round, and {} matches any object. The rule holds at every depth, as nested values
// come back through here.
bool JsonMatches(const Json& expected, const Json& actual) {
    if (expected.is_object()) {
        if (!actual.is_object()) return false;
        for (auto it = expected.begin(); it != expected.end(); ++it) {
            auto found = actual.find(it.key());
            if (found == actual.end() || !JsonMatches(it.value(), *found)) return false;
        }
        return true;
    }
    if (expected.is_array()) {
        // Unlike objects, arrays allow nothing extra: an expected [] matches an empty array only.
        // JsonContains is the way to ask for a single element.
        if (!actual.is_array() || actual.size() != expected.size()) return false;
        for (std::size_t i = 0; i < expected.size(); ++i)
            if (!JsonMatches(expected[i], actual[i])) return false;
        return true;
    }
    if (expected.is_number()) {
        if (!actual.is_number()) return false;
        const double e = expected.get<double>(), a = actual.get<double>();
        const double diff = std::abs(e - a);
        // The absolute bound serves values near zero, the relative one large values. For 100000
        // against 100000.5 the bound is about 1 and the difference 0.5, so they match. Whole
        // numbers are compared the same way: 3 matches 3.0, and 1000000 matches 1000009, as the
        // bound there is just over 10.
        return diff <= 1e-5 || diff <= 1e-5 * std::max(std::abs(e), std::abs(a));
    }
    // Strings, booleans and null must be equal exactly; a string never matches a number.
    return expected == actual;
}

// Array elements are held against expected with JsonMatches, so an element may have more keys than
// were asked for. In a string the search is for a piece of text, case included, and an empty text
// is found in any string. For an object, a number or any other container the answer is false.
bool JsonContains(const Json& container, const Json& expected) {
    if (container.is_array())
        return std::any_of(container.begin(), container.end(),
                           [&](const Json& element) { return JsonMatches(expected, element); });
    if (container.is_string() && expected.is_string())
        return container.get_ref<const std::string&>().find(expected.get_ref<const std::string&>()) !=
               std::string::npos;
    return false;
}

// ---------------------------------------------------------------------------------------------
// 4. Finding things

namespace {

// Destroyed this frame, with its children: gone already as far as a script can tell.
bool Gone(const GameObject& o) {
    // Walks from the object itself up to its root. The flag may sit on an ancestor alone, so
    // testing just the object would still find the children of a destroyed parent.
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t->gameObject().destroyQueued()) return true;
    return false;
}

// "/Root/Child" over the loaded scenes; a bare name is the first object of that name in scene
// order.
GameObject* FindObject(Runtime& runtime, std::string_view path) {
    if (path.empty()) return nullptr;
    if (path.front() == '/') {
        GameObject* o = runtime.FindPath(path);
        return o && !Gone(*o) ? o : nullptr;
    }
    GameObject* found = nullptr;
    // The walk goes on after a hit, so the test on found is what keeps the first object rather
    // than the last.
    runtime.ForEachObject([&](GameObject& o) {
        if (!found && o.name() == path && !Gone(o)) found = &o;
    });
    return found;
}

// Paths in `set` values: the runner's own forms, plus "." / ".." / "Child/Grandchild" relative to
// the object whose field is set, as in scene files.
class RunnerLinks final : public LinkContext {
public:
    explicit RunnerLinks(Runtime& runtime) : runtime_(runtime) {}

    // A path counts as relative when it is "." or "..", or has a slash that is not in front. A
    // bare word such as Door is searched by name over the loaded scenes, even if the object has a
    // child of that name; "./Door" reaches the child.
    GameObject* ResolveObject(std::string_view path, GameObject* from, std::string& error) override {
        GameObject* o = nullptr;
        if (!path.empty() && path.front() != '/' && from &&
            (path == "." || path == ".." || path.find('/') != std::string_view::npos))
            o = Relative(path, *from);
        else
            o = FindObject(runtime_, path);
        if (!o) error = "no object at " + std::string(path);
        return o;
    }

private:
    // Takes one step per part. For "../Lamp" the first part moves to the parent and leaves "Lamp",
    // which is then looked up below that parent. Empty parts and "." stay in place, so "A//B"
    // equals "A/B".
    static GameObject* Relative(std::string_view path, GameObject& from) {
        Transform* t = &from.transform();
        while (!path.empty()) {
            std::size_t slash = path.find('/');
            std::string_view part = path.substr(0, slash);
            path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
            if (part.empty() || part == ".") continue;
            t = part == ".." ? t->parent() : t->Find(part);
            // Reached when ".." goes above a root or no child has that name; ResolveObject then
            // reports the whole path.
            if (!t) return nullptr;
        }
        return &t->gameObject();
    }

    Runtime& runtime_;
};

// What FindTarget returns; it throws rather than leave component null. The component may be of a
// type derived from type, but fields and operations are looked up on the type the script named.
struct Target {
    Component* component = nullptr;
    const TypeInfo* type = nullptr; // the type named in the script
};

const TypeInfo& ComponentType(std::string_view name) {
    const TypeInfo* t = TypeRegistry::Get().Find(name);
    if (!t) throw ScriptError{"unknown type " + Quote(name)};
    if (!t->isComponent) throw ScriptError{Quote(name) + " is not a component type"};
    return *t;
}

// The first component of type t on o that is not queued for destruction.
Component* FirstOn(GameObject& o, const TypeInfo& t) {
    // Components without type information are passed over, since IsA could not be asked of them. A
    // component of a derived type counts as a match.
    for (const auto& c : o.components())
        if (!c->destroyQueued() && c->type() && c->type()->IsA(t)) return c.get();
    return nullptr;
}

// "Type" or "Type@path". "Camera" alone is the camera the player sees (Camera::main()) while
// there is one: a scene may hold several, switched on and off.
Target FindTarget(Runtime& runtime, std::string_view spec) {
    std::size_t at = spec.find('@');
    Target out;
    // Without an @ the position is npos, and substr then takes the whole spec as the type name.
    out.type = &ComponentType(spec.substr(0, at));
    // With no main camera, or one being destroyed, the search below takes over and finds the first
    // camera in scene order. Camera@<path> skips this branch and gets the camera on that object.
    if (at == std::string_view::npos && out.type->name == "Camera")
        if (Camera* main = Camera::main(); main && !Gone(main->gameObject())) {
            out.component = main;
            return out;
        }
    if (at != std::string_view::npos) {
        std::string_view path = spec.substr(at + 1);
        GameObject* o = FindObject(runtime, path);
        if (!o) throw ScriptError{"no object at " + std::string(path)};
        // Only the object at the path is searched, not its children, and there is no falling back
        // to another object.
        out.component = FirstOn(*o, *out.type);
        if (!out.component) throw ScriptError{"no " + out.type->name + " on " + std::string(path)};
        return out;
    }
    runtime.ForEachObject([&](GameObject& o) {
        if (!out.component && !Gone(o)) out.component = FirstOn(o, *out.type);
    });
    if (!out.component) throw ScriptError{"no live " + out.type->name + " in the loaded scenes"};
    return out;
}

struct FieldTarget {
    Target target;
    const FieldInfo* field = nullptr;
};

// "Type.field" or "Type@path.field" (the field follows the last dot: paths may hold dots).
FieldTarget FindField(Runtime& runtime, std::string_view spec) {
    std::size_t at = spec.find('@');
    // In "Door@/Root/v1.2/Leaf.angle" the last dot comes before angle, while the first one belongs
    // to the path. Without a path the first dot ends the type name.
    std::size_t dot = at == std::string_view::npos ? spec.find('.') : spec.rfind('.');
    // Refuses a spec with no dot, one whose last dot lies before the @, as in "Door.angle@/Root",
    // and one that ends in the dot.
    if (dot == std::string_view::npos || (at != std::string_view::npos && dot < at) || dot + 1 == spec.size())
        throw ScriptError{"expected <Type>.<field> or <Type>@<path>.<field>, got " + Quote(spec)};
    FieldTarget out;
    out.target = FindTarget(runtime, spec.substr(0, dot));
    std::string_view name = spec.substr(dot + 1);
    out.field = out.target.type->FindField(name);
    if (!out.field) throw ScriptError{out.target.type->name + " has no field " + Quote(name)};
    return out;
}

// "Transform@<path>.position" / ".rotation" / ".eulerAngles": the object's world pose, as
// [x, y, z] (rotation [x, y, z, w]; Euler angles in degrees, each in [0, 360)). Empty for a spec
// that does not name Transform.
std::optional<Json> TransformValue(Runtime& runtime, std::string_view spec) {
    constexpr std::string_view kType = "Transform";
    // The character after the name is tested as well, so a type whose name merely begins with
    // Transform is not taken for it and goes on to FindField.
    if (!spec.starts_with(kType) ||
        (spec.size() > kType.size() && spec[kType.size()] != '@' && spec[kType.size()] != '.'))
        return std::nullopt;
    if (spec.size() == kType.size() || spec[kType.size()] != '@')
        throw ScriptError{"Transform needs an object path: Transform@<object path>.position (or .rotation, "
                          ".eulerAngles)"};
    const std::size_t dot = spec.rfind('.');
    // The @ is at index 9, so a dot at 10, as in "Transform@.position", means an empty path.
    if (dot == std::string_view::npos || dot <= kType.size() + 1)
        throw ScriptError{"expected Transform@<object path>.<position, rotation or eulerAngles>, got " +
                          Quote(spec)};
    // In "Transform@/A.position" the last dot is at 12, so the path is the 2 characters from index
    // 10, "/A".
    const std::string_view path = spec.substr(kType.size() + 1, dot - kType.size() - 1);
    const std::string_view what = spec.substr(dot + 1);
    GameObject* o = FindObject(runtime, path);
    if (!o) throw ScriptError{"no object at " + std::string(path)};
    const Transform& t = o->transform();
    if (what == "position") {
        const Vector3 p = t.position();
        return Json::array({p.x, p.y, p.z});
    }
    if (what == "rotation") {
        const Quaternion q = t.rotation();
        return Json::array({q.x, q.y, q.z, q.w});
    }
    if (what == "eulerAngles") {
        const Vector3 e = t.eulerAngles();
        return Json::array({e.x, e.y, e.z});
    }
    throw ScriptError{"Transform has no value " + Quote(what) + " (position, rotation, eulerAngles)"};
}

// ---------------------------------------------------------------------------------------------
// 5. The runner

// An `expect` that did not hold: ends the run with exit code 1.
struct ExpectFailed {
    // A type of its own, apart from ScriptError, so that RunScenario can tell exit code 1 from 2.
    std::string what;
};

// One script's run. Start comes first and once, then Execute for each command in turn. Restart
// replaces the App, the host and the window; the recorder, the sdk state, the memory store and the
// two read positions stay, so they span the restarts.
class Runner {
public:
    Runner(const RunnerOptions& options, std::ostream& out) : options_(options), out_(out) {}

    ~Runner() {
        // The order is that of use: the window draws as a system of the runtime, the host steps
        // that runtime, and the App owns it. Letting the App go first would leave the other two
        // with a dead runtime.
        window_.reset();
        host_.reset();
        app_.reset();
    }

    // "" or why the application could not start.
    std::string Start() {
        // Written as a negated comparison so that NaN is refused along with zero and negative
        // values; the second test catches infinity.
        if (!(options_.frameDt > 0) || !std::isfinite(options_.frameDt))
            return "the frame time must be a positive number of seconds";
        // Counts the lines written so far, dropped ones included, so that log does not report what
        // was logged before this run.
        logSeen_ = Debug::Dropped() + Debug::Lines().size();
        if (options_.memoryStore) {
            // Held by the runner and handed to each App it starts, so stored values are still
            // there after a restart.
            memoryData_ = std::make_shared<MemoryPrefData>();
        } else if (options_.dataDir.empty()) {
            // The scratch directory is made only when no data directory was given. It belongs to
            // the runner, not to an App, so a restart finds the same files.
            if (Status made = temp_.Create(); !made) return made.message();
            dataDir_ = temp_.path();
        } else {
            dataDir_ = options_.dataDir;
        }
        // Has to come before Boot: the App should start with the class-wide values empty, as in a
        // fresh process. Restart keeps the same order.
        ResetRunValues();
        return Boot();
    }

    // Arguments are indexed and converted without further checks, on the strength of CheckCommand.
    // What can still go wrong depends on the running application and leaves as a ScriptError, or
    // as an ExpectFailed from expect.
    void Execute(const ScriptCommand& cmd) {
        const auto& a = cmd.args;
        const std::string& c = a[0];
        if (c == "load") {
            Load(a[1]);
        } else if (c == "frames") {
            Frames(a[1]);
        } else if (c == "wait") {
            Wait(a[1]);
        } else if (c == "wait-game") {
            WaitGame(a[1]);
        } else if (c == "call") {
            Call(a);
        } else if (c == "set") {
            Set(a[1], a[2]);
        } else if (c == "get") {
            Print(Line({{"get", a[1]}, {"value", GetValue(a[1])}}));
        } else if (c == "active") {
            Print(Line({{"active", a[1]}, {"value", ActiveValue(a[1])}}));
        } else if (c == "prefs") {
            Prefs(a);
        } else if (c == "press") {
            Press(a[1]);
        } else if (c == "down" || c == "up") {
            Pointer(a[1], c == "down");
        } else if (c == "key") {
            Key(a[1]);
        } else if (c == "log") {
            for (const LogLine& l : NewLogLines())
                Print(Line({{"log", l.level == LogLevel::Error ? "error" : "info"}, {"text", l.text}}));
        } else if (c == "events") {
            for (const std::string& e : app_->analytics().Since(eventsSeen_))
                Print(Line({{"event", e}}));
        } else if (c == "scene") {
            Json v = SceneValue();
            // Picks the keys out one by one because Line prints them in the order given here.
            // Expect uses the same SceneValue as it is, since matching does not depend on key
            // order.
            Print(Line({{"scene", v["scene"]},
                        {"name", v["name"]},
                        {"timeScale", v["timeScale"]},
                        {"time", v["time"]}}));
        } else if (c == "autoplay") {
            const Json v = AutoplayValue(a.size() > 1 ? &a[1] : nullptr);
            Print(Line({{"autoplay", v["autoplay"]},
                        {"time", v["time"]},
                        {"coinsBefore", v["coinsBefore"]},
                        {"coinsAfter", v["coinsAfter"]}}));
        } else if (c == "restart") {
            Restart();
        } else if (c == "shot") {
            Shot(a);
        } else if (c == "sdk" && RunnerServices::Handles(a[1])) {
            RunnerServices::Execute(a, app_->serviceHost());
        } else if (c == "sdk") {
            // Some sdk commands have nothing to report; then there is no value and no line is
            // printed.
            if (const auto line = sdk_.Execute(a, app_->ads())) Print(Dump(*line));
        } else if (c == "analytics") {
            Print(Dump(services_.Analytics(app_->serviceHost())));
        } else if (c == "expect") {
            Expect(cmd);
        } else {
            throw ScriptError{"unknown command " + Quote(c)}; // ParseScript lets none through
        }
    }

private:
    // Builds one application with everything that hangs on it, for Start and Restart alike. After
    // an error there may be no App at all, which is why both callers end the run then.
    std::string Boot() {
        AppOptions o;
        o.dataDir = dataDir_;
        o.contentDir = options_.contentDir;
        if (std::string e = BuildListOf(options_.build, o.buildList); !e.empty()) return e;
        o.memoryStore = options_.memoryStore;
        o.memoryData = memoryData_;
        // The App gets plain pointers to the recorder and the ad sources. They are members of the
        // runner declared before app_, so they outlive each App.
        o.analytics = &recorder_;
        o.adsSource = &sdk_.adsSource();
        o.secondSource = &sdk_.secondSource();
        o.settleServices = true;
        app_ = std::make_unique<App>(o);
        // A new App knows nothing of what the script set up earlier, so the sdk state is applied
        // again at each start. In the same way Started makes the new App's events count for the
        // analytics query.
        sdk_.ApplyTo(app_->ads());
        services_.Started(app_->serviceHost());
        host_ = std::make_unique<HeadlessHost>(app_->runtime(), options_.frameDt);
        if (!app_->error().empty()) return "cannot read the build list: " + app_->error();
        return {};
    }

    Runtime& runtime() { return app_->runtime(); }
    void Print(const std::string& line) { out_ << line << '\n' << std::flush; }

    void Load(const std::string& which) {
        BuildList& list = runtime().buildList();
        int index = -1;
        int32_t n = 0;
        // Digits are tried as a build index first, so a scene whose name is a whole number cannot
        // be loaded by that name.
        if (ParseInt32(which, n)) {
            if (!list.At(n))
                throw ScriptError{"load: no scene at build index " + which + " (the build list has " +
                                  std::to_string(list.size()) + ")"};
            index = n;
        } else {
            index = list.IndexOf(which);
            if (index < 0) throw ScriptError{"load: no scene named " + Quote(which) + " in the build list"};
        }
        // As the game loads: the request takes effect at the end of a frame of the old scene, then
        // the new scene runs its first frame.
        const uint64_t loads = runtime().loadCount();
        runtime().RequestLoad(index);
        host_->Step();
        // The count is compared rather than the active scene, because loading the scene that is
        // already active must count as a load too.
        if (runtime().loadCount() == loads) {
            const std::string& error = runtime().lastLoadError();
            throw ScriptError{"load " + which + ": " + (error.empty() ? "the scene did not load" : error)};
        }
        // The step above ran the last frame of the old scene; this one runs the first of the new.
        host_->Step();
    }

    void Frames(const std::string& n) {
        uint64_t count = 0;
        // The result may be ignored: CheckCommand has put the same text through the same function.
        // The other waits rely on this too.
        ParseCount(n, count);
        host_->RunFrames(count);
    }

    void Wait(const std::string& s) {
        double seconds = 0;
        ParseSeconds(s, seconds);
        host_->RunFor(seconds);
    }

    void WaitGame(const std::string& s) {
        double seconds = 0;
        ParseSeconds(s, seconds);
        // Without the stall limit, a time scale of 0 would keep this waiting for ever, as game
        // time would not move.
        if (host_->RunForGameTime(seconds, kMaxStall) == HeadlessHost::GameTimeResult::Stalled)
            throw ScriptError{"wait-game " + s +
                              ": game time stood still for 600 s of unscaled time (the time scale at 0, "
                              "or a full-screen ad on screen: sdk close)"};
    }

    void Call(const std::vector<std::string>& a) {
        Target t = FindTarget(runtime(), a[1]);
        const OpInfo* op = t.type->FindOp(a[2]);
        if (!op) throw ScriptError{t.type->name + " has no operation " + Quote(a[2])};
        const std::string name = t.type->name + "." + op->name;
        Arg arg;
        // Whether an argument is needed depends on the operation, which is known only now; the
        // command table just allows one or none.
        if (op->arg == ArgKind::None) {
            if (a.size() > 3) throw ScriptError{name + " takes no argument"};
        } else {
            if (a.size() < 4)
                throw ScriptError{name + " takes " + std::string(ArgKindName(op->arg)) + " argument"};
            std::string error;
            if (!ParseArg(op->arg, a[3], arg, error)) throw ScriptError{name + ": " + error};
        }
        CallOp(*t.component, *op, arg);
    }

    void Set(const std::string& spec, const std::string& text) {
        FieldTarget f = FindField(runtime(), spec);
        RunnerLinks links(runtime());
        Component* c = f.target.component;
        // The component's own object is passed as the starting point for relative paths, so
        // "./Door" means a child of the object being set.
        std::string error = f.field->set(static_cast<void*>(c), ValueFromText(text), links, &c->gameObject());
        if (!error.empty()) throw ScriptError{"set " + spec + ": " + error};
    }

    Json GetValue(const std::string& spec) {
        // Transform is tried first because its values come from the world pose and not from a
        // reflected field. Set has no such step, so these forms can be read but not written this
        // way.
        if (std::optional<Json> pose = TransformValue(runtime(), spec)) return *pose;
        FieldTarget f = FindField(runtime(), spec);
        return f.field->get(static_cast<const void*>(f.target.component));
    }

    bool ActiveValue(const std::string& path) {
        GameObject* o = FindObject(runtime(), path);
        // A missing object is a script error, not false. Expecting active to be false on a
        // destroyed object therefore ends with exit code 2.
        if (!o) throw ScriptError{"no object at " + path};
        return o->activeInHierarchy();
    }

    static Json PrefValue(const std::string& key) {
        // A key that was never stored reads as null, which keeps it apart from a stored 0.
        return PrefStore::HasKey(key) ? Json(PrefStore::GetInt(key)) : Json(nullptr);
    }

    void Prefs(const std::vector<std::string>& a) {
        if (a[1] == "get") {
            Print(Line({{"prefs", a[2]}, {"value", PrefValue(a[2])}}));
        } else if (a[1] == "set") {
            int32_t v = 0;
            ParseInt32(a[3], v);
            PrefStore::SetInt(a[2], v);
            PrefStore::Commit();
        } else {
            Json all = Json::object();
            for (const auto& [k, v] : PrefStore::All())
                all[k] = v;
            Print(Line({{"prefs", all}}));
        }
    }

    // A path that leads nowhere is a script error, while a button that is there but cannot be
    // clicked is an ordinary result: clicked false.
    GameObject& UiObject(const std::string& path) {
        GameObject* o = FindObject(runtime(), path);
        if (!o) throw ScriptError{"no object at " + path};
        return *o;
    }

    void Press(const std::string& path) {
        bool clicked = app_->ui().Click(UiObject(path));
        // The frame lets the click take effect before the next command. It may also destroy the
        // button, so only the path and the saved result are used afterwards.
        host_->Step();
        Print(Line({{"press", path}, {"clicked", clicked}}));
    }

    void Pointer(const std::string& path, bool down) {
        GameObject& o = UiObject(path);
        if (down)
            app_->ui().PointerDown(o);
        else
            app_->ui().PointerUp(o);
        host_->Step();
    }

    static void Key(const std::string& name) {
        // The name was checked by CheckCommand, so there is a value to take. No frame is run here:
        // "key Escape" shows its effect only after a command that steps, such as "frames 1".
        KeyCode k = *KeyFromName(name);
        // Down and up in the same frame: GetKeyDown holds for exactly that frame.
        Input::QueueKey(k, true);
        Input::QueueKey(k, false);
    }

    std::vector<LogLine> NewLogLines() {
        const auto& lines = Debug::Lines();
        const std::size_t dropped = Debug::Dropped();
        // logSeen_ counts all lines ever written, while the buffer holds those after the dropped
        // ones. With 10 seen, 4 dropped and 9 held, from is 6, so the last 3 lines are returned
        // and logSeen_ becomes 13. When 12 were dropped, the subtraction would wrap below zero;
        // from is then 0, and the two lines missed are gone.
        std::size_t from = logSeen_ > dropped ? logSeen_ - dropped : 0;
        std::vector<LogLine> out;
        if (from < lines.size()) out.assign(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
        logSeen_ = dropped + lines.size();
        return out;
    }

    Json SceneValue() {
        Scene& s = runtime().activeScene();
        Json v = Json::object();
        v["scene"] = s.buildIndex();
        v["name"] = s.name();
        v["timeScale"] = Time::timeScale;
        // Cast to float so that Tidy recognises it and prints the short form.
        v["time"] = static_cast<float>(Time::time);
        return v;
    }

    // Rides the loaded level at the runner's frame duration; limit: game seconds, or null.
    Json AutoplayValue(const std::string* limit) {
        AutoplayRequest request;
        // Without a limit the request keeps its own default.
        if (limit) ParseSeconds(*limit, request.maxGameSeconds);
        const AutoplayResult r = RideLoadedLevel(*app_, *host_, request);
        // Only a ride that could not take place is an error. One that ends in failure is a normal
        // result with "failed" in it.
        if (!r.error.empty()) throw ScriptError{"autoplay: " + r.error};
        Json v = Json::object();
        v["autoplay"] = r.complete ? "complete" : "failed";
        // Milliseconds are plenty, and keep the line short.
        v["time"] = std::round(r.time * 1000.0) / 1000.0;
        v["coinsBefore"] = r.coinsBefore;
        v["coinsAfter"] = r.coinsAfter;
        return v;
    }

    void Restart() {
        // The old App must be gone before the class-wide values are cleared, or its shutdown could
        // still use or change them, and the new one must not start until after. Dropping the
        // window as well means the next shot opens a new one on the new runtime.
        window_.reset();
        host_.reset();
        app_.reset(); // a normal exit
        ResetRunValues();
        std::string error = Boot();
        if (!error.empty()) throw ScriptError{"restart: " + error};
    }

    // The window draws as a system of the runtime while it is open; it draws only the frames of a
    // shot. Opened at the first shot (and again when a shot asks for another size).
    void Shot(const std::vector<std::string>& a) {
        int w = 1280, h = 720;
        if (a.size() > 2) ParseShotSize(a[2], w, h);
        // A window of another size is closed first, and the block below opens one at the size
        // asked for.
        if (window_ && (windowW_ != w || windowH_ != h)) window_.reset();
        if (!window_) {
            std::string why;
            std::unique_ptr<desktop::Window> window = desktop::MakeWindow(runtime(), app_->ui(), why);
            if (!window) throw ScriptError{"shot: cannot render offscreen: " + why};
            desktop::DesktopOptions o;
            o.width = w;
            o.height = h;
            o.contentDir = app_->contentDir();
            o.offscreen = true;
            o.audio = false;
            o.vsync = false;
            if (std::string e = window->Open(o); !e.empty())
                throw ScriptError{"shot: cannot render offscreen: " + e};
            // Stored only after Open has succeeded, so a window_ that is set is one that can draw.
            window_ = std::move(window);
            windowW_ = w;
            windowH_ = h;
        }
        // Drawing and the capture have to be asked for before the step, because the picture is
        // made during that frame and read after it. The frame is an ordinary one: a shot moves the
        // game on by one frame.
        window_->SetDrawing(true);
        window_->RequestCapture();
        host_->Step();
        window_->SetDrawing(false);
        if (std::string e = desktop::WritePng(a[1], window_->capture()); !e.empty())
            throw ScriptError{"shot: " + e};
        Print(Line(
            {{"shot", a[1]}, {"width", window_->capture().width}, {"height", window_->capture().height}}));
    }

    void Expect(const ScriptCommand& cmd) {
        const auto& a = cmd.args;
        std::string unused;
        // The query is a[1] to a[q], and the JSON or the word contains follows at a[1 + q]. The
        // error text is not needed, since CheckCommand accepted the line.
        const std::size_t q = ExpectQueryLength(a, unused);
        const std::string& query = a[1];
        Json actual;
        if (query == "get") {
            actual = GetValue(a[2]);
        } else if (query == "active") {
            actual = ActiveValue(a[2]);
        } else if (query == "prefs") {
            actual = PrefValue(a[3]);
        } else if (query == "scene") {
            actual = SceneValue();
        } else if (query == "autoplay") {
            actual = AutoplayValue(q == 2 ? &a[2] : nullptr);
        } else if (query == "sdk") {
            // The answer is an object with the query's name as its key; the value alone is
            // compared.
            actual = RunnerSdk::Query(a[2], app_->ads())[a[2]];
        } else if (query == "analytics") {
            actual = services_.Analytics(app_->serviceHost())["analytics"];
        } else if (query == "events") {
            actual = Json::array();
            for (const std::string& e : app_->analytics().Since(eventsSeen_))
                actual.push_back(e);
        } else {
            // What is left is log, the last query that ExpectQueryLength lets through. Only the
            // texts are compared, not the levels.
            actual = Json::array();
            for (const LogLine& l : NewLogLines())
                actual.push_back(l.text);
        }
        // For "expect events contains ride" q is 1 and the size is 4, which is 3 + q. Both tests
        // must hold for the word to be the keyword.
        const bool contains = a[1 + q] == "contains" && a.size() == 3 + q;
        const Json expected = ValueFromText(a.back());
        // The two functions take their arguments in opposite order: the container comes first in
        // one, the expected value in the other.
        const bool ok = contains ? JsonContains(actual, expected) : JsonMatches(expected, actual);
        if (ok) return;
        std::string queryText;
        for (std::size_t i = 1; i <= q; ++i)
            queryText += (i > 1 ? " " : "") + a[i];
        // A failure is told twice: as a JSON line on the output for a program that reads the
        // results, and through the exception as a message with the line number on the error
        // stream. An expect that holds prints nothing.
        Print(Line(
            {{"expect", queryText}, {contains ? "contains" : "expected", expected}, {"actual", actual}}));
        throw ExpectFailed{"expect " + queryText + ": expected " + (contains ? "it to contain " : "") +
                           Dump(expected) + ", got " + Dump(actual)};
    }

    // Unscaled seconds that game time may stand still. The number is also written out in
    // WaitGame's message and in the help text, so they have to change together.
    static constexpr double kMaxStall = 600.0;

    // A reference, not a copy: the caller's options must live as long as the runner, and Boot
    // reads them again at each restart.
    const RunnerOptions& options_;
    std::ostream& out_;
    ScratchDir temp_{"run"};
    std::string dataDir_;
    std::shared_ptr<MemoryPrefData> memoryData_;
    AnalyticsRecorder recorder_; // outlives every App of the run: events span restarts
    RunnerSdk sdk_;              // likewise: what the script told the ad networks
    RunnerServices services_;    // the analytics sessions of this run
    // Declared after the members it points to and before the host and window that use it, since
    // members are destroyed in reverse order.
    std::unique_ptr<App> app_;
    std::unique_ptr<HeadlessHost> host_;
    // The offscreen window of `shot`, once one was asked for; goes before the host and the App.
    std::unique_ptr<desktop::Window> window_;
    int windowW_ = 0, windowH_ = 0;
    // The read positions of the log and of the events. Restart leaves both alone, so lines and
    // events from the exit of the old App still count as new. The plain query and its expect form
    // share one position.
    std::size_t logSeen_ = 0;
    std::size_t eventsSeen_ = 0;
};

} // namespace

int RunScenario(std::istream& script, std::ostream& out, const RunnerOptions& options) {
    // Messages go to a stream apart from out, which carries the JSON lines alone.
    std::ostream& err = options.err ? *options.err : std::cerr;
    std::vector<ScriptCommand> commands;
    int errorLine = 0;
    std::string error;
    if (!ParseScript(script, commands, errorLine, error)) {
        err << options.scriptName << ':' << errorLine << ": " << error << '\n';
        return 2;
    }
    Runner runner(options, out);
    error = runner.Start();
    // A failed start belongs to no line of the script, so the message has no line number; the exit
    // code is that of a bad script.
    if (!error.empty()) {
        err << options.scriptName << ": " << error << '\n';
        return 2;
    }
    // The first line that fails ends the run, and the rest of the script is not executed. The
    // runner is a local, so every return after its construction also shuts the application down.
    for (const ScriptCommand& cmd : commands) {
        try {
            runner.Execute(cmd);
        } catch (const ScriptError& e) {
            err << options.scriptName << ':' << cmd.line << ": " << e.what << '\n';
            return 2;
        } catch (const ExpectFailed& e) {
            err << options.scriptName << ':' << cmd.line << ": " << e.what << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace rb
