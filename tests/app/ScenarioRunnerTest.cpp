// The scenario runner, in-process: scripts from strings against the demo scene, with the store in
// memory. Each table row is one script and everything it must print. The autopilot's command rides
// the shipped Sky level.
#include "app/ScenarioRunner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "host/desktop/ImageFile.h"
#include "platform/core/Debug.h"
#include "platform/store/StoreTestSupport.h"

namespace rb {
namespace {

// The demo content's build list has three entries: Demo at index 0, Empty at index 2 and, between
// them, Broken, a scene whose file fails to load. Table rows name these indices directly, so
// reordering that list breaks them.
const std::string kContent = std::string(RIDGEBACK_TEST_DIR) + "/app/content";

// What one run of the runner leaves behind, gathered so that a test can compare the exit code, the
// printed lines and the error text separately.
struct RunResult {
    // Starts at a value no test here expects, so a result that was never filled in cannot pass for
    // success (0), a failed expect (1) or a bad script (2).
    int code = -1;
    // Standard output cut at its newlines, which are dropped. Empty output gives an empty vector,
    // so comparing with {} means that not even a blank line was printed.
    std::vector<std::string> out;
    // Kept as one string with its newlines, so tests that compare the whole text must include the
    // final "\n", while the failure table cuts out the first line itself.
    std::string err;
};

// Every scripted test ends up here. The options come in by value, so the defaults filled in below
// stay in this copy and a caller can reuse one options object for several runs, as the store tests
// do.
RunResult RunScript(const std::string& script, RunnerOptions options = {}) {
    // Only an empty directory is replaced. A caller that sets its own keeps it, which is how
    // RunShipped reaches the real levels and how the missing build list test points at a directory
    // that does not exist.
    if (options.contentDir.empty()) options.contentDir = kContent;
    std::istringstream in(script);
    std::ostringstream out, err;
    // Replaces whatever stream the caller put there, so error text is captured for every run. The
    // pointer refers to a local that lives until this function returns, which covers the whole
    // RunScenario call.
    options.err = &err;
    RunResult r;
    r.code = RunScenario(in, out, options);
    std::istringstream lines(out.str());
    // getline treats the last newline as the end of a line, not the start of another, so "a\nb\n"
    // gives two entries and no empty third one. A blank line in the middle would show up as an
    // empty string.
    for (std::string line; std::getline(lines, line);)
        r.out.push_back(line);
    r.err = err.str();
    return r;
}

RunResult RunInMemory(const std::string& script, double frameDt = 1.0 / 60.0) {
    RunnerOptions o;
    o.memoryStore = true;
    o.frameDt = frameDt;
    return RunScript(script, o);
}

// Fixture for the tests that run whole scripts. The tests of the splitter, the parser and the JSON
// rules further down are plain TESTs, because they call free functions and need no debug setting.
class ScenarioRunnerTest : public ::testing::Test {
protected:
    // Some scripts log on purpose, errors included; without this those lines would be echoed among
    // the test results. The scripts' own log command still sees them, as the log rows check.
    void SetUp() override { Debug::SetEcho(false); }
    // Echo is switched on whatever it was before SetUp, so a test that runs after this fixture
    // starts with it on.
    void TearDown() override { Debug::SetEcho(true); }
};

// ---------------------------------------------------------------------------------------------
// Scripts that run to the end: exactly what they print.

struct OutputCase {
    // Names the row in the failure trace. All rows share one test body, so this is what tells a
    // reader which script went wrong.
    const char* what;
    const char* script;
    // Compared as text, not as parsed JSON, so key order, spacing and the spelling of numbers
    // count: a time of 0.033333335 must be printed with exactly those digits.
    std::vector<std::string> out;
};

// Each row must stand alone: two tests run the whole table, and a value kept from an earlier run
// would break rows such as the one expecting null for "best" before it is set. The times follow
// from the frame length. A load takes two frames, 2/60 = 0.0333 s, and two loads take 4/60 =
// 0.0667 s. At time scale 0.5, "wait 2" adds 1 s of game time, so the 2 s routine resumes only
// after "wait-game 1" adds the other. A row of passing expects prints nothing and is judged by its
// exit code.
const OutputCase kOutputCases[] = {
    {"an empty script prints nothing", "", {}},
    {"comments and blank lines are skipped", "# nothing here\n\n   # indented comment\n", {}},
    {"sdk showing and banners without a scene: nothing on screen, nothing requested",
     "sdk showing\nsdk banners\nexpect sdk showing null\nexpect sdk banners {\"top\":{\"requested\":false}}",
     {R"({"showing":null})",
      R"({"banners":{"rect":{"loaded":false,"requested":false,"visible":false},"top":{"loaded":false,"requested":false,"visible":false},"topLeft":{"loaded":false,"requested":false,"visible":false}}})"}},
    {"before any load the runtime holds an empty scene",
     "scene",
     {R"({"scene":-1,"name":"","timeScale":1.0,"time":0.0})"}},
    {"load by name: a frame of the old scene ends with the load, then the new scene's first frame",
     "load Demo\nscene",
     {R"({"scene":0,"name":"Demo","timeScale":1.0,"time":0.033333335})"}},
    {"load by build index",
     "load 2\nscene # trailing comment",
     {R"({"scene":2,"name":"Empty","timeScale":1.0,"time":0.033333335})"}},
    {"operations without and with an int argument",
     "load Demo\ncall DemoCounter Increment\ncall DemoCounter Add 5\ncall DemoCounter Add -2\n"
     "get DemoCounter.count\nget DemoCounter.display\nget DemoCounter.totalIncrements",
     {R"({"get":"DemoCounter.count","value":4})", R"({"get":"DemoCounter.display","value":"count: 4"})",
      R"({"get":"DemoCounter.totalIncrements","value":1})"}},
    {"the counter stops at the ends of the int range",
     "load Demo\ncall DemoCounter Add 2147483647\ncall DemoCounter Add 5\nget DemoCounter.count\n"
     "call DemoCounter Add -2147483648\ncall DemoCounter Add -2147483648\nget DemoCounter.count\n"
     "set DemoCounter.totalIncrements 2147483647\ncall DemoCounter Increment\nget "
     "DemoCounter.totalIncrements",
     {R"({"get":"DemoCounter.count","value":2147483647})",
      R"({"get":"DemoCounter.count","value":-2147483648})",
      R"({"get":"DemoCounter.totalIncrements","value":2147483647})"}},
    {"float and quoted string arguments",
     "load Demo\ncall DemoCounter SetRate 1.5\ncall DemoCounter SetLabel \"hello world\"\n"
     "get DemoCounter.rate\nget DemoCounter.label",
     {R"({"get":"DemoCounter.rate","value":1.5})", R"({"get":"DemoCounter.label","value":"hello world"})"}},
    {"every kind of field reads back as JSON",
     "load Demo\nget DemoCounter.label\nget DemoCounter.rate\nget DemoCounter.armed\nget DemoCounter.target\n"
     "get DemoCounter.items\nget DemoCounter.enabled\nget DemoCounter.display",
     {R"({"get":"DemoCounter.label","value":"ready"})", R"({"get":"DemoCounter.rate","value":0.25})",
      R"({"get":"DemoCounter.armed","value":true})",
      R"({"get":"DemoCounter.target","value":{"active":false,"name":"Panel"}})",
      R"({"get":"DemoCounter.items","value":[1,2,3]})", R"({"get":"DemoCounter.enabled","value":true})",
      R"({"get":"DemoCounter.display","value":"count: 0"})"}},
    {"set parses JSON, else takes the text",
     "load Demo\nset DemoCounter.count 42\nset DemoCounter.label \"hello world\"\nset DemoCounter.rate 0.1\n"
     "set DemoCounter.armed false\nset DemoCounter.items \"[4, 5]\"\n"
     "get DemoCounter.count\nget DemoCounter.label\nget DemoCounter.rate\nget DemoCounter.armed\n"
     "get DemoCounter.items",
     {R"({"get":"DemoCounter.count","value":42})", R"({"get":"DemoCounter.label","value":"hello world"})",
      R"({"get":"DemoCounter.rate","value":0.1})", R"({"get":"DemoCounter.armed","value":false})",
      R"({"get":"DemoCounter.items","value":[4,5]})"}},
    {"a string that would parse as JSON is written as a JSON string",
     "load Demo\nset DemoCounter.label \"\\\"42\\\"\"\nget DemoCounter.label\nset DemoCounter.label [x\n"
     "get DemoCounter.label",
     {R"({"get":"DemoCounter.label","value":"42"})", R"({"get":"DemoCounter.label","value":"[x"})"}},
    {"references: path, bare name, relative, null; a text label reads as its text",
     "load Demo\nset DemoCounter.target /Canvas/Title\nget DemoCounter.target\n"
     "set DemoCounter.target Hint\nget DemoCounter.target\nset DemoCounter.target .\nget DemoCounter.target\n"
     "set DemoCounter.target null\nget DemoCounter.target\n"
     "set DemoCounter.display /Canvas/Title\nget DemoCounter.display\n"
     "set DemoCounter.display null\nget DemoCounter.display",
     {R"({"get":"DemoCounter.target","value":{"active":true,"name":"Title"}})",
      R"({"get":"DemoCounter.target","value":{"active":false,"name":"Hint"}})",
      R"({"get":"DemoCounter.target","value":{"active":true,"name":"Counter"}})",
      R"({"get":"DemoCounter.target","value":null})", R"({"get":"DemoCounter.display","value":"Ridgeback"})",
      R"({"get":"DemoCounter.display","value":null})"}},
    {"@path picks the object; a base type finds derived components; destroyed ones are skipped",
     "load Demo\nget DemoCounter@/Bonus.count\nget DemoCounter@Bonus.label\ncall DemoBonus Double\n"
     "call DemoCounter@/Bonus Increment\nget DemoBonus.count\nget DemoBonus.bonus\nget DemoCounter.count\n"
     "call DemoCounter Vanish\nget DemoCounter.count\nframes 1\nget DemoCounter.label",
     {R"({"get":"DemoCounter@/Bonus.count","value":10})",
      R"({"get":"DemoCounter@Bonus.label","value":"bonus"})", R"({"get":"DemoBonus.count","value":21})",
      R"({"get":"DemoBonus.bonus","value":2})", R"({"get":"DemoCounter.count","value":0})",
      R"({"get":"DemoCounter.count","value":21})", R"({"get":"DemoCounter.label","value":"bonus"})"}},
    {"a field of another component on an object",
     "load Demo\nget Text@/Canvas/Title.text\nset Text@/Canvas/Title.text \"New title\"\n"
     "set DemoCounter.display Title\nget DemoCounter.display",
     {R"({"get":"Text@/Canvas/Title.text","value":"Ridgeback"})",
      R"({"get":"DemoCounter.display","value":"New title"})"}},
    {"active reads activity in the hierarchy",
     "load Demo\nactive /Canvas/Panel\nactive /Canvas/Panel/Hint\ncall DemoCounter Toggle\n"
     "active /Canvas/Panel\nactive Hint\nactive Canvas",
     {R"({"active":"/Canvas/Panel","value":false})", R"({"active":"/Canvas/Panel/Hint","value":false})",
      R"({"active":"/Canvas/Panel","value":true})", R"({"active":"Hint","value":true})",
      R"({"active":"Canvas","value":true})"}},
    {"prefs get, set and dump",
     "prefs get best\nprefs set best 5\nprefs set worst -3\nprefs get best\nprefs dump\nload Demo\n"
     "call DemoCounter Add 4\ncall DemoCounter Save\nprefs get demo_count",
     {R"({"prefs":"best","value":null})", R"({"prefs":"best","value":5})",
      R"({"prefs":{"best":5,"worst":-3}})", R"({"prefs":"demo_count","value":4})"}},
    {"press clicks active, interactable buttons only",
     "load Demo\npress /Canvas/Button\npress Button\npress /Canvas/Locked\nget DemoCounter.count\n"
     "get DemoCounter.display\nset DemoCounter.target /Canvas/Button\ncall DemoCounter Toggle\n"
     "press /Canvas/Button\nget DemoCounter.count",
     {R"({"press":"/Canvas/Button","clicked":true})", R"({"press":"Button","clicked":true})",
      R"({"press":"/Canvas/Locked","clicked":false})", R"({"get":"DemoCounter.count","value":2})",
      R"({"get":"DemoCounter.display","value":"count: 2"})", R"({"press":"/Canvas/Button","clicked":false})",
      R"({"get":"DemoCounter.count","value":2})"}},
    {"a button made not interactable does not click",
     "load Demo\nset Button@/Canvas/Button.interactable false\npress /Canvas/Button",
     {R"({"press":"/Canvas/Button","clicked":false})"}},
    {"down and up drive a hold button",
     "load Demo\ndown /Canvas/Hold\nget DemoCounter.label\nup /Canvas/Hold\nget DemoCounter.label",
     {R"({"get":"DemoCounter.label","value":"held"})", R"({"get":"DemoCounter.label","value":"released"})"}},
    {"key goes down in the next frame only",
     "load Demo\nkey G\nget DemoCounter.keyPresses\nframes 1\nget DemoCounter.keyPresses\nframes 3\n"
     "get DemoCounter.keyPresses\nget DemoCounter.count",
     {R"({"get":"DemoCounter.keyPresses","value":0})", R"({"get":"DemoCounter.keyPresses","value":1})",
      R"({"get":"DemoCounter.keyPresses","value":1})", R"({"get":"DemoCounter.count","value":1})"}},
    {"log prints the lines since the previous log",
     "load Demo\nlog\ncall DemoCounter Say \"hi there\"\ncall DemoCounter Complain oops\nlog\nlog",
     {R"({"log":"info","text":"Counter started at 0"})", R"({"log":"info","text":"Bonus started at 10"})",
      R"({"log":"info","text":"hi there"})", R"({"log":"error","text":"oops"})"}},
    {"events prints the events since the previous events",
     "events\nload Demo\ncall DemoCounter Track level_start\ncall DemoCounter Track \"level end\"\nevents\n"
     "events\ncall DemoCounter Track again\nevents",
     {R"({"event":"level_start"})", R"({"event":"level end"})", R"({"event":"again"})"}},
    {"wait runs whole frames of unscaled time; 60 frames of 1/60 s make 1 s",
     "wait 1\nscene\nwait 0\nframes 0\nscene",
     {R"({"scene":-1,"name":"","timeScale":1.0,"time":1.0})",
      R"({"scene":-1,"name":"","timeScale":1.0,"time":1.0})"}},
    {"wait-game: a routine waiting 2 s resumes exactly when 2 s have passed",
     "load Demo\ncall DemoCounter IncrementLater\nwait-game 1.9\nget DemoCounter.count\nwait-game 0.1\n"
     "get DemoCounter.count\ncall DemoCounter IncrementSoon\nwait-game 0.95\nget DemoCounter.count\n"
     "wait-game 0.05\nget DemoCounter.count",
     {R"({"get":"DemoCounter.count","value":0})", R"({"get":"DemoCounter.count","value":1})",
      R"({"get":"DemoCounter.count","value":1})", R"({"get":"DemoCounter.count","value":2})"}},
    {"wait counts unscaled time, wait-game scaled time",
     "load Demo\ncall DemoCounter SetTimeScale 0.5\ncall DemoCounter IncrementLater\nwait 2\n"
     "get DemoCounter.count\nwait-game 1\nget DemoCounter.count",
     {R"({"get":"DemoCounter.count","value":0})", R"({"get":"DemoCounter.count","value":1})"}},
    {"expect passes silently: values, object subsets, tolerance, contains, every query",
     "load Demo\n"
     "expect get DemoCounter.count 0\n"
     "expect get DemoCounter.label ready\n"
     "expect get DemoCounter.label \"\\\"ready\\\"\"\n"
     "expect get DemoCounter.rate 0.250001\n"
     "expect get DemoCounter.target {\"name\":\"Panel\"}\n"
     "expect get DemoCounter.target \"{\\\"active\\\": false}\"\n"
     "expect get DemoCounter.items [1,2,3]\n"
     "expect get DemoCounter.items contains 2\n"
     "expect get DemoCounter.label contains ead\n"
     "expect get DemoCounter.display \"count: 0\"\n"
     "expect active /Canvas/Panel false\n"
     "expect prefs get nothing null\n"
     "expect scene {\"scene\":0,\"name\":\"Demo\"}\n"
     "expect scene \"{\\\"timeScale\\\": 1}\"\n"
     "expect log contains \"Counter started at 0\"\n"
     "expect log []\n"
     "expect events []\n"
     "call DemoCounter Track one\ncall DemoCounter Track two\n"
     "expect events [\"one\",\"two\"]\n"
     "call DemoCounter Track three\n"
     "expect events contains three\n",
     {}},
    {"restart: a normal exit, run values reset, the store kept; log and events carry over",
     "load Demo\ncall DemoCounter Add 3\ncall DemoCounter Increment\ncall DemoCounter Save\n"
     "call DemoCounter Track before\nprefs set best 9\nrestart\n"
     "expect log contains \"Counter destroyed\"\nevents\nprefs get best\nscene\nload Demo\n"
     "get DemoCounter.count\nget DemoCounter.totalIncrements",
     {R"({"event":"before"})", R"({"prefs":"best","value":9})",
      R"({"scene":-1,"name":"","timeScale":1.0,"time":0.0})", R"({"get":"DemoCounter.count","value":4})",
      R"({"get":"DemoCounter.totalIncrements","value":0})"}},
    {"loading another scene destroys the old one's objects",
     "load Demo\nload Empty\nexpect log contains \"Counter destroyed\"\nscene\nactive Nothing",
     {R"({"scene":2,"name":"Empty","timeScale":1.0,"time":0.06666667})",
      R"({"active":"Nothing","value":true})"}},
};

// Checks the whole result of each row. The checks are EXPECTs, so one bad row does not hide the
// rows after it.
TEST_F(ScenarioRunnerTest, ScriptsPrintExactlyTheirQueries) {
    for (const auto& c : kOutputCases) {
        SCOPED_TRACE(c.what);
        RunResult r = RunInMemory(c.script);
        // A failed expect inside a script shows up here as code 1. The error text is streamed
        // along because it names the script line and both values, which the code alone does not.
        EXPECT_EQ(r.code, 0) << r.err;
        // A run that succeeds must also keep quiet on the error stream, so a stray warning fails
        // the row even when the output is right.
        EXPECT_EQ(r.err, "");
        // Compares the complete list, so a missing, extra or reordered line fails as surely as a
        // wrong value.
        EXPECT_EQ(r.out, c.out);
    }
}

// Every line a query prints is one JSON object.
TEST_F(ScenarioRunnerTest, EveryOutputLineIsOneJsonObject) {
    // Runs the same table again and looks only at the form of the lines. A row whose expected text
    // was itself written as malformed JSON would pass the test above but fail here.
    for (const auto& c : kOutputCases) {
        SCOPED_TRACE(c.what);
        for (const auto& line : RunInMemory(c.script).out) {
            // The last argument turns exceptions off: text that does not parse gives a discarded
            // value, for which is_object() is false. A bad line is then reported by the check
            // below and the loop goes on. Text after a complete object is a parse error too, so
            // two objects on one line fail as well.
            Json j = Json::parse(line, nullptr, false);
            EXPECT_TRUE(j.is_object()) << line;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Scripts that fail: exit code, what stdout holds up to the failure, the message.

struct FailCase {
    // Trace label of the row, as in OutputCase.
    const char* what;
    const char* script;
    // 1 means an expect found another value, 2 means the script or its start was bad. Callers can
    // tell a failed check from a broken script by this number alone, so the rows pin it down
    // separately from the message.
    int code;
    const char* message; // the whole first line of the error stream
    // Lines printed before the run stopped. A row that leaves this out asserts that nothing was
    // printed, not that the output is unchecked. A failed expect does print: one JSON line holding
    // the query, the expected value and the actual one.
    std::vector<std::string> out = {};
    // Last and defaulted, so a row can end after its message or its output. The paused wait-game
    // row sets it to 0.25, because it has to sit through 600 s of unscaled time before the runner
    // gives up.
    double frameDt = 1.0 / 60.0;
};

const FailCase kFailCases[] = {
    // expect mismatches: exit 1, both values printed
    {"a different number",
     "load Demo\nexpect get DemoCounter.count 1",
     1,
     "script:2: expect get DemoCounter.count: expected 1, got 0",
     {R"({"expect":"get DemoCounter.count","expected":1,"actual":0})"}},
    {"an array of another length",
     "load Demo\nexpect get DemoCounter.items [1,2]",
     1,
     "script:2: expect get DemoCounter.items: expected [1,2], got [1,2,3]",
     {R"({"expect":"get DemoCounter.items","expected":[1,2],"actual":[1,2,3]})"}},
    {"a number beyond the tolerance",
     "load Demo\nexpect get DemoCounter.rate 0.2501",
     1,
     "script:2: expect get DemoCounter.rate: expected 0.2501, got 0.25",
     {R"({"expect":"get DemoCounter.rate","expected":0.2501,"actual":0.25})"}},
    {"an object key the value lacks",
     "load Demo\nexpect get DemoCounter.target {\"name\":\"Panel\",\"tag\":1}",
     1,
     R"(script:2: expect get DemoCounter.target: expected {"name":"Panel","tag":1}, got {"active":false,"name":"Panel"})",
     {R"({"expect":"get DemoCounter.target","expected":{"name":"Panel","tag":1},"actual":{"active":false,"name":"Panel"}})"}},
    {"a bool is not a number",
     "load Demo\nexpect get DemoCounter.armed 1",
     1,
     "script:2: expect get DemoCounter.armed: expected 1, got true",
     {R"({"expect":"get DemoCounter.armed","expected":1,"actual":true})"}},
    {"contains: the array lacks the element",
     "load Demo\nexpect get DemoCounter.items contains 7",
     1,
     "script:2: expect get DemoCounter.items: expected it to contain 7, got [1,2,3]",
     {R"({"expect":"get DemoCounter.items","contains":7,"actual":[1,2,3]})"}},
    {"contains: the string lacks the text",
     "load Demo\nexpect get DemoCounter.label contains xyz",
     1,
     R"(script:2: expect get DemoCounter.label: expected it to contain "xyz", got "ready")",
     {R"({"expect":"get DemoCounter.label","contains":"xyz","actual":"ready"})"}},
    {"the run stops at the failed expect",
     "expect prefs get a 1\nscene",
     1,
     "script:1: expect prefs get a: expected 1, got null",
     {R"({"expect":"prefs get a","expected":1,"actual":null})"}},
    {"expect events reads and compares the names",
     "events\nexpect events [\"x\"]",
     1,
     R"(script:2: expect events: expected ["x"], got [])",
     {R"({"expect":"events","expected":["x"],"actual":[]})"}},

    // bad lines, found before anything runs: exit 2, nothing printed
    {"an unknown command, counted with comments and blank lines", "# c\n\nscene\nbogus 1\n", 2,
     "script:4: unknown command 'bogus'"},
    {"frames without a count", "frames", 2,
     "script:1: frames: wrong number of arguments (usage: frames <n>)"},
    {"frames with a word", "frames x", 2,
     "script:1: frames: expected a whole number of frames (0 to 1000000), got 'x'"},
    {"frames below zero", "frames -1", 2,
     "script:1: frames: expected a whole number of frames (0 to 1000000), got '-1'"},
    {"frames without end", "frames 18446744073709551615", 2,
     "script:1: frames: expected a whole number of frames (0 to 1000000), got '18446744073709551615'"},
    {"wait below zero", "wait -1", 2, "script:1: wait: expected seconds (a number from 0 to 3600), got '-1'"},
    {"wait-game with a word", "wait-game soon", 2,
     "script:1: wait-game: expected seconds (a number from 0 to 3600), got 'soon'"},
    {"wait-game without end", "wait-game 1e30", 2,
     "script:1: wait-game: expected seconds (a number from 0 to 3600), got '1e30'"},
    {"an unknown key", "key Nope", 2, "script:1: key: unknown key 'Nope'"},
    {"prefs set with a word", "prefs set a b", 2,
     "script:1: prefs set: expected a 32-bit integer value, got 'b'"},
    {"prefs set beyond 32 bits", "prefs set a 99999999999", 2,
     "script:1: prefs set: expected a 32-bit integer value, got '99999999999'"},
    {"an unknown prefs subcommand", "prefs nope", 2,
     "script:1: prefs: unknown subcommand 'nope' (get, set, dump)"},
    {"prefs get without a key", "prefs get", 2,
     "script:1: prefs: wrong number of arguments (usage: prefs get <key> | prefs set <key> <int> | prefs "
     "dump)"},
    {"an unknown expect query", "expect frames 1", 2,
     "script:1: expect: unknown query 'frames' (get, active, prefs get, scene, events, log, analytics, "
     "autoplay, sdk)"},
    {"sdk: an unknown ad format", "sdk ads video fill", 2,
     "script:1: sdk ads: expected banner, interstitial, rewarded or appopen"},
    {"sdk: an answer that is none of fill, nofill, error", "sdk second Rewarded_Android maybe", 2,
     "script:1: sdk second Rewarded_Android: expected fill, nofill or error \"<message>\""},
    {"sdk: error without its message", "sdk ads banner error", 2,
     "script:1: sdk ads banner: error takes one message"},
    {"sdk: fill with a message", "sdk ads banner fill oops", 2,
     "script:1: sdk ads banner: fill takes nothing after it"},
    {"sdk: init fail without its message", "sdk second init fail", 2,
     "script:1: sdk second init: expected ok or fail \"<message>\""},
    {"sdk: a negative latency", "sdk latency -1", 2,
     "script:1: sdk latency: expected seconds (a number >= 0)"},
    {"sdk: clock in words", "sdk clock later", 2, "script:1: sdk clock: expected hours (+4, 0.5, -1)"},
    {"sdk: an unknown app state", "sdk app asleep", 2,
     "script:1: sdk app: expected background or foreground"},
    {"sdk: an unknown subcommand", "sdk reboot", 2,
     "script:1: sdk: unknown subcommand 'reboot' (ads, second, latency, showing, finish, close, failshow, "
     "app, "
     "banners, clock)"},
    {"sdk: only showing and banners can be expected", "expect sdk finish null", 2,
     "script:1: expect: only 'sdk showing' and 'sdk banners' can be expected"},
    {"autoplay with a word for its limit", "autoplay soon", 2,
     "script:1: autoplay: expected seconds (a number from 0 to 3600), got 'soon'"},
    {"autoplay with two limits", "autoplay 1 2", 2,
     "script:1: autoplay: wrong number of arguments (usage: autoplay [max game seconds])"},
    {"expect of a dump", "expect prefs dump {}", 2,
     "script:1: expect: only 'prefs get <key>' can be expected"},
    {"expect without a value", "expect get DemoCounter.count", 2,
     "script:1: expect: wrong number of arguments after the query (usage: expect <query> [contains] <json>; "
     "quote "
     "JSON that holds spaces)"},
    {"expect whose query is cut short", "expect prefs get", 2,
     "script:1: expect: wrong number of arguments after the query (usage: expect <query> [contains] <json>; "
     "quote JSON that holds spaces)"},
    {"expect with unquoted JSON holding spaces", "expect scene {\"scene\": 0}", 2,
     "script:1: expect: wrong number of arguments after the query (usage: expect <query> [contains] <json>; "
     "quote JSON that holds spaces)"},
    {"unquoted JSON with a string after a space", "expect scene {\"name\": \"Demo\"}", 2,
     "script:1: text right after a closing quote (put a space after it, or quote JSON that holds spaces as a "
     "whole)"},
    {"a query that takes no argument", "log 1", 2, "script:1: log: wrong number of arguments (usage: log)"},
    {"an unterminated quote", "scene\nget \"DemoCounter.count", 2, "script:2: unterminated quote"},
    {"text glued to a closing quote", "get \"a\"b", 2,
     "script:1: text right after a closing quote (put a space after it, or quote JSON that holds spaces as a "
     "whole)"},

    // bad lines found while running: exit 2, output up to that line
    {"a scene the build list lacks",
     "scene\nload Nowhere\nscene",
     2,
     "script:2: load: no scene named 'Nowhere' in the build list",
     {R"({"scene":-1,"name":"","timeScale":1.0,"time":0.0})"}},
    {"a build index beyond the list", "load 7", 2,
     "script:1: load: no scene at build index 7 (the build list has 3)"},
    {"a negative build index", "load -1", 2,
     "script:1: load: no scene at build index -1 (the build list has 3)"},
    {"an unknown type", "load Demo\ncall Nope Increment", 2, "script:2: unknown type 'Nope'"},
    {"an unknown operation", "load Demo\ncall DemoCounter Nope", 2,
     "script:2: DemoCounter has no operation 'Nope'"},
    {"a missing argument", "load Demo\ncall DemoCounter Add", 2,
     "script:2: DemoCounter.Add takes an int argument"},
    {"an argument of the wrong type", "load Demo\ncall DemoCounter Add x", 2,
     "script:2: DemoCounter.Add: expected an int argument, got 'x'"},
    {"an argument to an operation that takes none", "load Demo\ncall DemoCounter Increment 3", 2,
     "script:2: DemoCounter.Increment takes no argument"},
    {"an unknown field", "load Demo\nget DemoCounter.nope", 2, "script:2: DemoCounter has no field 'nope'"},
    {"get without a field", "load Demo\nget DemoCounter", 2,
     "script:2: expected <Type>.<field> or <Type>@<path>.<field>, got 'DemoCounter'"},
    {"an unknown object path", "load Demo\nget DemoCounter@/Nowhere.count", 2,
     "script:2: no object at /Nowhere"},
    {"an object without that component", "load Demo\nget DemoCounter@/Canvas.count", 2,
     "script:2: no DemoCounter on /Canvas"},
    {"no scene loaded yet", "get DemoCounter.count", 2, "script:1: no live DemoCounter in the loaded scenes"},
    {"autoplay before any scene", "autoplay", 2,
     "script:1: autoplay: the level scene has no level controller"},
    {"autoplay in a scene that is no level", "load Demo\nexpect autoplay 5 {\"autoplay\":\"complete\"}", 2,
     "script:2: autoplay: the level scene has no level controller"},
    {"a value of the wrong type", "load Demo\nset DemoCounter.count abc", 2,
     "script:2: set DemoCounter.count: expected int, got string \"abc\""},
    {"active of an unknown path", "active /Nowhere", 2, "script:1: no object at /Nowhere"},
    {"press of an unknown name", "load Demo\npress Nowhere", 2, "script:2: no object at Nowhere"},
    {"down of an unknown path", "load Demo\ndown /Canvas/Nowhere", 2,
     "script:2: no object at /Canvas/Nowhere"},
    {"wait-game while the game is paused",
     "load Demo\ncall DemoCounter SetTimeScale 0\nwait-game 1",
     2,
     "script:3: wait-game 1: game time stood still for 600 s of unscaled time (the time scale at 0, or a "
     "full-screen ad on screen: sdk close)",
     {},
     0.25},
};

// Checks code, message and output together, because a run that fails for another reason could
// still return the same code.
TEST_F(ScenarioRunnerTest, FailuresEndTheRunWithTheirCodeAndMessage) {
    for (const auto& c : kFailCases) {
        SCOPED_TRACE(c.what);
        // The row's frame length is passed on, so a row can shorten a long wait without slowing
        // down the others.
        RunResult r = RunInMemory(c.script, c.frameDt);
        EXPECT_EQ(r.code, c.code);
        // Takes the text up to the first newline, leaving further lines unchecked. If there is no
        // newline, find gives npos and substr returns the whole string; an empty error stream
        // gives "" and fails against the message.
        EXPECT_EQ(r.err.substr(0, r.err.find('\n')), c.message);
        // Shows both that output before the failure is kept and that no command after it ran.
        EXPECT_EQ(r.out, c.out);
    }
}

// A shot draws the frame a player would see into a PNG of the size asked for; a bad size is a bad
// script before anything runs.
TEST_F(ScenarioRunnerTest, ShotsWriteTheDrawnFrameAsAPicture) {
    const auto file = std::filesystem::temp_directory_path() / "ridgeback-shot-test.png";
    // Clears a picture left by an earlier run, which would otherwise let the checks below pass
    // although this run wrote none. Removing a file that is not there is no error.
    std::filesystem::remove(file);
    RunResult r = RunInMemory("load 0\nshot " + file.string() + " 320x180");
    // Both the code and the text must match before the test is skipped, so any other bad-script
    // failure goes on to the assertion below and is reported. Skipping leaves the test at once,
    // which means the bad-size scripts at the end are not tried on such a machine either.
    if (r.code == 2 && r.err.find("cannot render offscreen") != std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL context here: " << r.err;
    ASSERT_EQ(r.code, 0) << r.err;
    // Must stop the test when it fails, since the next check reads the first element.
    ASSERT_EQ(r.out.size(), 1u);
    // The load prints nothing, so this is the only line. It repeats the size asked for, and the
    // checks on the decoded picture then show that the file really has it.
    EXPECT_EQ(r.out[0], "{\"shot\":\"" + file.string() + "\",\"width\":320,\"height\":180}");
    desktop::ImageRgba image;
    // ReadImage answers with an error text, empty on success. Decoding the file proves that it
    // holds a readable picture, which its mere existence would not.
    ASSERT_EQ(desktop::ReadImage(file.string(), image), "");
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 180);
    std::filesystem::remove(file);
    // Three ways to be refused: a size in the right form that is still not accepted (12x12), a
    // word in place of the size, and no arguments at all. None of them depends on a drawing
    // context, because the script is turned down before it runs.
    for (const char* bad : {"shot a.png 12x12", "shot a.png big", "shot"})
        EXPECT_EQ(RunInMemory(bad).code, 2) << bad;
}

// Guards against input that would drive a recursive reader arbitrarily deep. The limit has to hold
// in every place where a script carries JSON, hence the set, expect and contains forms.
TEST_F(ScenarioRunnerTest, DeeplyNestedValuesAreABadScriptBeforeAnythingRuns) {
    // 100000 opening brackets followed by as many closing ones: well-formed JSON, so the only
    // ground for refusing it is its depth.
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    // The column follows from the limit: each bracket opens one level, so the first 128 are
    // accepted and the one in column 129 is one too many.
    const std::string where = "JSON nested deeper than 128 levels at line 1, column 129";
    for (const std::string& line : {"set DemoCounter.items " + deep, "expect get DemoCounter.items " + deep,
                                    "expect get DemoCounter.items contains " + deep}) {
        RunResult r = RunInMemory("scene\n" + line);
        EXPECT_EQ(r.code, 2);
        // The text up to the first space is the command's name, "set" or "expect", so one
        // expression serves all three lines. The whole error text is compared, including its
        // newline, so nothing may follow the message.
        EXPECT_EQ(r.err, "script:2: " + line.substr(0, line.find(' ')) + ": the value's " + where + "\n");
        EXPECT_TRUE(r.out.empty());
    }
    // As deep as allowed still runs (and here mismatches).
    const std::string allowed = std::string(128, '[') + std::string(128, ']');
    // Pins the limit from the other side. 128 levels are read and compared with [1,2,3], so the
    // run ends with a mismatch (1) and not a bad script (2); a limit one lower would turn this
    // into 2.
    EXPECT_EQ(RunInMemory("load Demo\nexpect get DemoCounter.items " + allowed).code, 1);
}

// Broken is in the build list, so finding it by name succeeds and the failure comes from reading
// its file. That is a different path from "load Nowhere" in the failure table, which never gets as
// far as a file.
TEST_F(ScenarioRunnerTest, ALoadWhoseFileFailsNamesTheLoadersError) {
    RunResult r = RunInMemory("load Broken");
    EXPECT_EQ(r.code, 2);
    // rfind with start position 0 can match only at the beginning, so this asks whether the text
    // starts with the script position and the command.
    EXPECT_EQ(r.err.rfind("script:1: load Broken: ", 0), 0u) << r.err;
    // The loader's own words follow the prefix. Only the file name and, below, the component's
    // name are looked for, so the loader may phrase its error differently without breaking this
    // test.
    EXPECT_NE(r.err.find("Broken.json"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("NoSuchComponent"), std::string::npos) << r.err;
}

// Messages start with "script" unless a name is given, as the failure table shows. With scriptName
// set, that name takes its place, so an error points at the file it came from.
TEST_F(ScenarioRunnerTest, MessagesNameTheScript) {
    RunnerOptions o;
    o.memoryStore = true;
    o.scriptName = "tests/x.txt";
    // Goes through RunScript directly, because RunInMemory builds its own options and has no way
    // to pass a script name.
    EXPECT_EQ(RunScript("bogus", o).err, "tests/x.txt:1: unknown command 'bogus'\n");
}

// The start itself fails here, before any command. It gives the same code as a bad script, so a
// caller needs no third case.
TEST_F(ScenarioRunnerTest, AMissingBuildListIsABadStart) {
    RunnerOptions o;
    o.memoryStore = true;
    // Has to be non-empty, or RunScript would put the demo content in its place and the run would
    // succeed.
    o.contentDir = "/nonexistent-ridgeback-content";
    RunResult r = RunScript("scene", o);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find("cannot read the build list"), std::string::npos) << r.err;
    // "scene" prints a line even when no scene is loaded, so empty output means that the script
    // never began.
    EXPECT_TRUE(r.out.empty());
}

// ---------------------------------------------------------------------------------------------
// The file store

TEST_F(ScenarioRunnerTest, RestartAndLaterRunsKeepAFileStore) {
    // Declared before the runs and alive until the test ends, so both runs find the same
    // directory.
    test::TempDir dir;
    RunnerOptions o;
    // Setting the directory and leaving memoryStore alone selects the file store in a place that
    // outlasts a single run.
    o.dataDir = dir.Path().string();
    // Reads the value back after a restart within one run. The second run below reads it from a
    // separate RunScenario call, so the two together cover both ways of leaving the game.
    RunResult first = RunScript("prefs set best 3\nrestart\nprefs get best", o);
    EXPECT_EQ(first.code, 0) << first.err;
    EXPECT_EQ(first.out, std::vector<std::string>{R"({"prefs":"best","value":3})"});
    // The values alone could have come from memory. The file on disk shows that the store really
    // wrote to the given directory.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));

    // Only reads: the script sets nothing, so a 3 can come from nowhere but the first run's file.
    RunResult second = RunScript("prefs get best", o);
    EXPECT_EQ(second.out, std::vector<std::string>{R"({"prefs":"best","value":3})"});
}

TEST_F(ScenarioRunnerTest, WithoutADataDirEachRunStartsOnAFreshStore) {
    RunnerOptions o; // file store in a temporary directory
    // Reading the value back within the run shows that the store works; otherwise the null below
    // could just mean that nothing was ever saved.
    EXPECT_EQ(RunScript("prefs set best 3\nprefs get best", o).out,
              std::vector<std::string>{R"({"prefs":"best","value":3})"});
    // The same options again, yet the value is gone, so the two runs cannot share a directory.
    // This keeps scripts without a data directory independent of the order in which they run.
    EXPECT_EQ(RunScript("prefs get best", o).out,
              std::vector<std::string>{R"({"prefs":"best","value":null})"});
}

// ---------------------------------------------------------------------------------------------
// The autopilot in the shipped level scene

RunResult RunShipped(const std::string& script, double frameDt = 1.0 / 60.0) {
    RunnerOptions o;
    o.memoryStore = true;
    o.contentDir = RIDGEBACK_CONTENT_DIR;
    o.frameDt = frameDt;
    return RunScript(script, o);
}

// Ridden to the result panel, the script goes on from it: Next stores the next level and goes
// home.
TEST_F(ScenarioRunnerTest, AutoplayRidesTheLoadedLevelAndLeavesItsResultPanelUp) {
    RunResult r = RunShipped(R"(prefs set coins 100
prefs set level 0
load SkyLevel
expect autoplay {"autoplay":"complete","coinsBefore":100,"coinsAfter":150}
expect active /Canvas/PanelGameCompleat true
expect prefs get UnlockedLevel 1
expect get InputControls.accelPress false
press /Canvas/PanelGameCompleat/Next
expect prefs get level 1
wait-game 3.1
expect scene {"scene":0}
)");
    EXPECT_EQ(r.code, 0) << r.err;
    // Expects that pass print nothing, and autoplay is run here as an expect, so the press is the
    // only command that leaves a line.
    EXPECT_EQ(r.out,
              std::vector<std::string>{R"({"press":"/Canvas/PanelGameCompleat/Next","clicked":true})"});
}

// Stopped by its limit in the middle of the ride (3 s in, the throttle is held on the run-up): a
// failure, printed, with nothing left held.
TEST_F(ScenarioRunnerTest, AutoplayGivesUpAtItsLimitAndLetsGoOfTheButtons) {
    // The limit counts game seconds. The two panel checks show that the ride ended neither in a
    // win nor in a crash, and the last three that the throttle and both steering buttons were
    // released, so a script can carry on from here with no input stuck.
    RunResult r = RunShipped(R"(prefs set level 0
load SkyLevel
autoplay 3
expect active /Canvas/PanelGameCompleat false
expect active /Canvas/PanelGamefail false
expect get InputControls.accelPress false
expect get InputControls.leftSteer false
expect get InputControls.rightSteer false
)");
    // A ride that does not finish is an answer, not an error: run as a plain query, autoplay
    // prints "failed" and the script goes on with code 0. Only an expect would turn it into a
    // failure.
    EXPECT_EQ(r.code, 0) << r.err;
    ASSERT_EQ(r.out.size(), 1u);
    // Compares just the beginning, because the time that follows depends on the frame in which the
    // limit was noticed.
    EXPECT_EQ(r.out[0].rfind(R"({"autoplay":"failed","time":)", 0), 0u) << r.out[0];
    const Json line = Json::parse(r.out[0]);
    // The limit is noticed at a frame boundary, so the time may run slightly over but never under.
    // With frames of 1/60 s, the 0.05 s allowed here is three frames.
    EXPECT_GE(line["time"].get<double>(), 3.0);
    EXPECT_LT(line["time"].get<double>(), 3.05);
    // Giving up must not pay out. The two values are compared with each other, so the test does
    // not depend on the balance the game starts with.
    EXPECT_EQ(line["coinsAfter"], line["coinsBefore"]);
}

// A paused game would hold the ride forever; it ends as a bad script instead.
TEST_F(ScenarioRunnerTest, AutoplayInAPausedGameIsAScriptError) {
    // Paused, game time stands still, so autoplay's limit in game seconds would never be reached;
    // the runner counts unscaled time as well and stops after 600 s of it. Frames of 0.25 s bring
    // that down to 2400 frames.
    RunResult r = RunShipped("load SkyLevel\ncall Gamemanager ClickPause\nautoplay", 0.25);
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(r.err,
              "script:3: autoplay: the game stayed paused (time scale 0) for 600 s of unscaled time\n");
    // Unlike a ride stopped by its limit, this one prints no result line: a paused game is the
    // script's mistake, not an outcome of the ride.
    EXPECT_TRUE(r.out.empty());
}

// ---------------------------------------------------------------------------------------------
// The pieces

TEST(SplitScriptLine, SplitsOnSpacesWithQuotesAndComments) {
    struct Case {
        const char* line;
        std::vector<std::string> args;
    };
    // A quote groups text only at the start of an argument, and # starts a comment only there.
    // This lets {"name":"Demo"} and a#b through untouched. It also explains two rows of the
    // failure table: {"scene": 0} falls apart at its space into two arguments, one too many, while
    // {"name": "Demo"} leaves a second piece that begins with a quote and has } right after the
    // closing one, which is refused as glued text.
    const Case cases[] = {
        {"", {}},
        {"   ", {}},
        {"a b  c", {"a", "b", "c"}},
        {"a\tb", {"a", "b"}},            // tabs separate too
        {"frames 1\r", {"frames", "1"}}, // a CRLF file
        {"call X Y \"hello world\"", {"call", "X", "Y", "hello world"}},
        {R"(x "a \"q\" \\ b")", {"x", R"(a "q" \ b)"}}, // escapes inside quotes
        {R"(x "a\nb")", {"x", R"(a\nb)"}},              // other backslashes stay
        {"x \"\"", {"x", ""}},                          // an empty argument
        {"frames 3 # run a little", {"frames", "3"}},
        {"# the whole line", {}},
        {"set X.label a#b", {"set", "X.label", "a#b"}}, // # inside an argument is text
        {"x \"# not a comment\"", {"x", "# not a comment"}},
        {"expect scene {\"name\":\"Demo\"}",
         {"expect", "scene", "{\"name\":\"Demo\"}"}}, // quotes inside stay
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // New for each case, so arguments from the previous line cannot slip into the comparison.
        std::vector<std::string> args;
        std::string error;
        EXPECT_TRUE(SplitScriptLine(c.line, args, error)) << error;
        EXPECT_EQ(args, c.args);
    }
}

TEST(SplitScriptLine, RejectsBrokenQuotes) {
    // The last line is the subtle one: its final quote follows a backslash, so it is part of the
    // text and the argument is never closed. The third is a quote with nothing after it, which
    // must not be taken for an empty argument.
    for (const char* line : {"x \"open", "x \"a\"b", "\"", "x \"a\\\""}) {
        SCOPED_TRACE(line);
        std::vector<std::string> args;
        std::string error;
        EXPECT_FALSE(SplitScriptLine(line, args, error));
        // The runner puts this text after the line number in its message, so a refusal without a
        // reason would leave the user with a bare position.
        EXPECT_FALSE(error.empty());
    }
}

TEST(ParseScript, KeepsLineNumbersOfCommands) {
    // The first command comes after a comment and a blank line, and the second is indented and has
    // a comment behind it. A parser that counted commands instead of lines would number them 1 and
    // 2, not 3 and 4.
    std::istringstream in("# header\n\nload Demo\n  frames 2  # two\n");
    std::vector<ScriptCommand> cmds;
    int line = 0;
    std::string error;
    ASSERT_TRUE(ParseScript(in, cmds, line, error)) << error;
    // Stops the test on a wrong count, because the checks below index into the vector. It also
    // shows that the comment and the blank line produce no empty commands.
    ASSERT_EQ(cmds.size(), 2u);
    EXPECT_EQ(cmds[0].line, 3);
    EXPECT_EQ(cmds[0].args, (std::vector<std::string>{"load", "Demo"}));
    EXPECT_EQ(cmds[1].line, 4);
    EXPECT_EQ(cmds[1].args, (std::vector<std::string>{"frames", "2"}));
}

// The rules behind every expect in a script, tested without a runtime. The match works in one
// direction: the expected value may say less than the actual one, but not more.
TEST(JsonMatches, FollowsTheMatchingRules) {
    struct Case {
        const char* expected;
        const char* actual;
        bool match;
    };
    // The number rows sit close around the tolerance. For 1 the difference may be 0.00001, so
    // 1.000009 passes and 1.0001 does not. For 1000000 it grows with the value to 10, so 1000009
    // passes with a difference of 9 and 1000020 fails with 20. Zero has nothing to scale by, so
    // the absolute limit alone applies, and a difference of exactly 0.00001 still matches.
    const Case cases[] = {
        {R"({"a":1})", R"({"a":1,"b":2})", true},  // keys not named are ignored
        {R"({"a":1,"c":3})", R"({"a":1})", false}, // a named key must be there
        {R"({})", R"({"a":1})", true},
        {R"({})", "5", false},                                    // an object wants an object
        {R"({"a":[{"b":1}]})", R"({"a":[{"b":1,"c":2}]})", true}, // subsets nest
        {"[1,2]", "[1,2]", true},
        {"[1,2]", "[1,2,3]", false}, // arrays: equal length
        {"[1,2,3]", "[1,2]", false},
        {"[2,1]", "[1,2]", false}, // element by element
        {"[]", "[]", true},
        {"1", "1.000009", true}, // absolute 1e-5
        {"1", "1.0001", false},
        {"0", "0.00001", true},
        {"1000000", "1000009", true}, // relative 1e-5
        {"1000000", "1000020", false},
        {"-2.5", "-2.500001", true},
        {"\"1\"", "1", false}, // no conversions
        {"true", "1", false},
        {"1", "true", false},
        {"true", "true", true},
        {"null", "null", true},
        {"null", "0", false},
        {"\"abc\"", "\"abc\"", true},
        {"\"abc\"", "\"abcd\"", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.expected) + " vs " + c.actual);
        // The expected value comes first. Swapping the arguments would reverse the subset rule: {}
        // matches {"a":1}, but {"a":1} does not match {}.
        EXPECT_EQ(JsonMatches(Json::parse(c.expected), Json::parse(c.actual)), c.match);
    }
}

// Covers the "contains" form of expect, which has two meanings: for an array, some element
// matches; for a string, the text occurs somewhere in it.
TEST(JsonContains, ArraysHoldElementsAndStringsHoldText) {
    struct Case {
        const char* container;
        const char* expected;
        bool contains;
    };
    // The two meanings do not mix. An array holding "hello world" does not contain "hello", since
    // its elements are matched whole, while the plain string "hello world" does contain "lo w".
    // The empty text is in every string, but an empty array contains nothing. The last row looks
    // for the number 5 in the string "5" and fails, because a string can only contain a string.
    const Case cases[] = {
        {"[1,2,3]", "2", true},
        {"[1,2,3]", "4", false},
        {"[1,2,3]", "2.000001", true}, // elements match by the matching rules
        {R"([{"a":1,"b":2}])", R"({"a":1})", true},
        {R"(["hello world"])", R"("hello")", false}, // an element must match whole
        {"[]", "1", false},
        {R"("hello world")", R"("lo w")", true},
        {R"("hello world")", R"("")", true},
        {R"("hello")", R"("world")", false},
        {"5", "5", false}, // neither an array nor a string
        {R"("5")", "5", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.container) + " contains " + c.expected);
        // The container comes first here, the opposite of JsonMatches, where the expected value
        // leads.
        EXPECT_EQ(JsonContains(Json::parse(c.container), Json::parse(c.expected)), c.contains);
    }
}

} // namespace
} // namespace rb
