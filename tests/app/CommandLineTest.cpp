// The command line of `ridgeback`: parsing in-process, the demo in-process, and the real binary
// for what only a process shows (standard input, exit codes, the temporary data directory).
#include "app/CommandLine.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/core/Debug.h"
#include "platform/store/DataDir.h"
#include "platform/store/StoreTestSupport.h"

namespace rb {
namespace {

// Puts the program name in front, as a real argv has it, and returns the parser's message, which
// is empty when the command line is accepted. The vector is taken by value, so the insert changes
// a copy and the case tables stay as written.
std::string Parse(std::vector<const char*> args, CommandLine& out) {
    args.insert(args.begin(), "ridgeback");
    return ParseCommandLine(static_cast<int>(args.size()), args.data(), out).message();
}

TEST(CommandLine, ParsesTheModesAndOptions) {
    // One row of the table: the arguments after the program name and the fields they must leave in
    // CommandLine. Rows that stop before frameDt take its default of 1/60 s, so those rows also
    // check that the step is unchanged when --frame-dt is not given.
    struct Case {
        std::vector<const char*> args;
        CommandLine::Mode mode;
        std::string script, dataDir, contentDir;
        double frameDt = 1.0 / 60.0;
    };
    const Case cases[] = {
        {{}, CommandLine::Mode::Play, "", "", ""},
        {{"--data-dir", "d", "--content-dir", "c"}, CommandLine::Mode::Play, "", "d", "c"},
        {{"demo", "--data-dir", "d"}, CommandLine::Mode::Demo, "", "d", ""},
        {{"run", "--script", "s.txt"}, CommandLine::Mode::Run, "s.txt", "", ""},
        {{"run", "--script", "-"}, CommandLine::Mode::Run, "-", "", ""},
        {{"run", "--script=s.txt", "--frame-dt=0.02", "--data-dir", "d"},
         CommandLine::Mode::Run,
         "s.txt",
         "d",
         "",
         0.02},
        {{"run", "--frame-dt", "0.5", "--script", "s"}, CommandLine::Mode::Run, "s", "", "", 0.5},
        {{"--help"}, CommandLine::Mode::Help, "", "", ""},
        {{"-h"}, CommandLine::Mode::Help, "", "", ""},
        {{"run", "--help"}, CommandLine::Mode::Help, "", "", ""}, // help wins over a missing script
        {{"autoplay", "sky:3", "--data-dir", "d"}, CommandLine::Mode::Autoplay, "", "d", ""},
        {{"autoplay", "water:10", "--frame-dt", "0.02"}, CommandLine::Mode::Autoplay, "", "", "", 0.02},
        {{"analytics", "--data-dir", "d"}, CommandLine::Mode::Analytics, "", "d", ""},
    };
    for (const auto& c : cases) {
        // A fresh CommandLine for each row, so a field set by an earlier row cannot make a later
        // one pass.
        CommandLine cl;
        std::string error = Parse(c.args, cl);
        // Names the row by its first argument only, so the "run" rows share one trace. The empty
        // row has no first argument to read and gets a name of its own.
        SCOPED_TRACE(c.args.empty() ? "(none)" : c.args[0]);
        EXPECT_EQ(error, "");
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.script, c.script);
        EXPECT_EQ(cl.dataDir, c.dataDir);
        EXPECT_EQ(cl.contentDir, c.contentDir);
        EXPECT_DOUBLE_EQ(cl.frameDt, c.frameDt);
    }
}

TEST(CommandLine, ParsesTheWindowAndScreenshotOptions) {
    struct Case {
        std::vector<const char*> args;
        CommandLine::Mode mode;
        int scene, width, height;
        bool fullscreen;
        double seconds;
        std::string out;
    };
    // The rows without options pin the defaults: scene 0, 1280x720, not fullscreen, 0 seconds. The
    // last row mixes the "--name=value" and "--name value" spellings to show that both may stand
    // in one command line.
    const Case cases[] = {
        {{}, CommandLine::Mode::Play, 0, 1280, 720, false, 0, ""},
        {{"--windowed", "800x600", "--scene", "1"}, CommandLine::Mode::Play, 1, 800, 600, false, 0, ""},
        {{"--fullscreen"}, CommandLine::Mode::Play, 0, 1280, 720, true, 0, ""},
        {{"screenshot", "--out", "a.png"}, CommandLine::Mode::Screenshot, 0, 1280, 720, false, 0, "a.png"},
        {{"screenshot", "--scene=1", "--seconds", "2.5", "--out=b.png", "--size", "640x360"},
         CommandLine::Mode::Screenshot,
         1,
         640,
         360,
         false,
         2.5,
         "b.png"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        // A rejected row ends the test here, since the fields of a command line that did not parse
        // say nothing about the options.
        ASSERT_EQ(Parse(c.args, cl), "");
        EXPECT_EQ(cl.mode, c.mode);
        EXPECT_EQ(cl.scene, c.scene);
        EXPECT_EQ(cl.width, c.width);
        EXPECT_EQ(cl.height, c.height);
        EXPECT_EQ(cl.fullscreen, c.fullscreen);
        EXPECT_DOUBLE_EQ(cl.seconds, c.seconds);
        EXPECT_EQ(cl.out, c.out);
    }
}

TEST(CommandLine, RejectsBadCommandLines) {
    struct Case {
        std::vector<const char*> args;
        const char* error;
    };
    // The texts are compared whole, so rewording a message in the parser means changing its row
    // here. Many rows sit just outside a range: sky:31 against 1 to 30, water:0 against 1 to 10,
    // truck 6 against 0 to 5. Others give a valid value to a command that does not take the
    // option, which must be named as misplaced and not silently ignored.
    const Case cases[] = {
        {{"run"}, "run needs --script FILE (or - for standard input)"},
        {{"run", "--script"}, "--script needs a value"},
        {{"run", "--script="}, "--script needs a value"},
        {{"--script", "x"}, "--script belongs to 'ridgeback run'"},
        {{"--frame-dt", "0.1"}, "--frame-dt belongs to 'ridgeback run' and 'ridgeback autoplay'"},
        {{"autoplay"}, "autoplay needs the level: sky:N, water:N or stage:N"},
        {{"autoplay", "--data-dir", "d"}, "autoplay needs the level: sky:N, water:N or stage:N"},
        {{"autoplay", "sky:31"}, "autoplay: sky levels are 1 to 30, got '31'"},
        {{"autoplay", "water:0"}, "autoplay: water levels are 1 to 10, got '0'"},
        {{"autoplay", "moon:1"}, "autoplay: the mode is sky, water or stage, got 'moon'"},
        {{"autoplay", "stage:16"}, "autoplay: stage levels are 1 to 15, got '16'"},
        {{"autoplay", "stage:1", "--truck", "6"}, "--truck needs a truck number (0 to 5), got '6'"},
        {{"--truck", "1"}, "--truck belongs to 'ridgeback autoplay stage:N'"},
        // A build name cannot leave the builds folder.
        {{"--build", "../scenes/MainMenu"},
         "--build: a build name holds letters, digits, '-' and '_' only, got '../scenes/MainMenu'"},
        {{"run", "--script", "x", "--build="}, "--build needs a value"},
        {{"--build", "nope"}, "--build nope: no such build (no builds/nope.json in the content directory)"},
        {{"autoplay", "sky:1", "water:2"}, "unexpected argument 'water:2'"},
        {{"autoplay", "sky:1", "--trace", "often"},
         "--trace needs a number of frames (1 to 100000), got 'often'"},
        {{"autoplay", "sky:1", "--trace", "0"}, "--trace needs a number of frames (1 to 100000), got '0'"},
        {{"screenshot", "--out", "x.jpg"},
         "--out writes a PNG: its name ends in .png or has no extension, got 'x.jpg'"},
        {{"screenshot", "--out", "shots/a.png.bak"},
         "--out writes a PNG: its name ends in .png or has no extension, got 'shots/a.png.bak'"},
        {{"run", "--script", "x", "--trace", "5"}, "--trace belongs to 'ridgeback autoplay'"},
        {{"run", "--script", "x", "--frame-dt", "0"},
         "--frame-dt needs seconds between 0.000001 and 1, got '0'"},
        {{"run", "--script", "x", "--frame-dt", "fast"},
         "--frame-dt needs seconds between 0.000001 and 1, got 'fast'"},
        {{"run", "--script", "x", "--frame-dt", "2"},
         "--frame-dt needs seconds between 0.000001 and 1, got '2'"},
        {{"play"}, "unexpected argument 'play'"},
        {{"run", "--script", "x", "extra"}, "unexpected argument 'extra'"},
        {{"--nope"}, "unknown option '--nope'"},
        {{"--data-dir"}, "--data-dir needs a value"},
        {{"screenshot"}, "screenshot needs --out FILE.png"},
        {{"screenshot", "--out", "a.png", "--size", "640"},
         "--size needs WIDTHxHEIGHT in pixels (16 to 8192), got '640'"},
        {{"--windowed", "10x10"}, "--windowed needs WIDTHxHEIGHT in pixels (16 to 8192), got '10x10'"},
        {{"--windowed", "800x600", "--fullscreen"}, "--windowed and --fullscreen exclude each other"},
        {{"--fullscreen=yes"}, "--fullscreen takes no value"},
        {{"screenshot", "--out", "a.png", "--scene", "-1"},
         "--scene needs a build index (0 or more), got '-1'"},
        {{"screenshot", "--out", "a.png", "--seconds", "soon"},
         "--seconds needs seconds between 0 and 3600, got 'soon'"},
        {{"--seconds", "1"}, "--seconds belongs to 'ridgeback screenshot'"},
        {{"screenshot", "--out", "a.png", "--fullscreen"}, "--fullscreen belongs to playing in a window"},
        {{"demo", "--scene", "1"}, "--scene belongs to playing and 'ridgeback screenshot'"},
        {{"analytics", "--last", "0"}, "--last needs a number of events (1 or more), got '0'"},
        {{"analytics", "--last", "2", "--counts"}, "--last and --counts exclude each other"},
        {{"run", "--script", "x", "--counts"}, "--counts belongs to 'ridgeback analytics'"},
    };
    for (const auto& c : cases) {
        CommandLine cl;
        EXPECT_EQ(Parse(c.args, cl), c.error);
    }
}

TEST(CommandLine, ABadCommandLineExitsTwoWithOneUsageLine) {
    const char* argv[] = {"ridgeback", "--nope"};
    // RunCommandLine writes to the streams it is handed, so exit code, output and errors can be
    // checked without starting a process.
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(2, argv, out, err), 2);
    EXPECT_EQ(out.str(), "");
    const std::string e = err.str();
    // The first newline being the last character means exactly one line. An empty text would pass
    // as well, because npos equals size() - 1 when the size is 0; the two searches below rule that
    // out.
    EXPECT_EQ(e.find('\n'), e.size() - 1) << e; // one line
    EXPECT_NE(e.find("unknown option '--nope'"), std::string::npos);
    EXPECT_NE(e.find("usage: ridgeback"), std::string::npos);
    EXPECT_LT(e.size(), 200u) << "the error, then a short usage: not every option again";
}

TEST(CommandLine, HelpDescribesTheCommandsAndTheScriptLanguage) {
    const char* argv[] = {"ridgeback", "--help"};
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(2, argv, out, err), 0);
    // Looks for words from both halves of the help, the options and the script commands, and not
    // for whole sentences, so the help can be reworded freely while these names stay in it.
    for (const char* word :
         {"ridgeback run --script", "--data-dir", "--frame-dt", "wait-game", "expect", "restart"})
        EXPECT_NE(out.str().find(word), std::string::npos) << word;
}

TEST(CommandLine, TheDemoPlaysAndPrintsASummary) {
    // The echo switch is static and so outlives this test. It is off only while the demo runs and
    // is back on before the first ASSERT, which could leave the function early.
    Debug::SetEcho(false);
    test::TempDir dir;
    const std::string dataDir = dir.Path().string();
    const char* argv[] = {"ridgeback", "demo", "--data-dir", dataDir.c_str()};
    std::ostringstream out, err;
    EXPECT_EQ(RunCommandLine(4, argv, out, err), 0) << err.str();
    Debug::SetEcho(true);

    std::istringstream lines(out.str());
    std::string second;
    std::getline(lines, second);
    // With exceptions turned off, text that is not JSON gives a discarded value instead of a
    // throw. The is_object check then fails and prints the line that could not be read.
    nlohmann::json summary = nlohmann::json::parse(second, nullptr, false);
    ASSERT_TRUE(summary.is_object()) << second;
    EXPECT_EQ(summary["demo"], "Demo");
    EXPECT_EQ(summary["presses"], 2);
    EXPECT_EQ(summary["count"], 2);
    EXPECT_EQ(summary["display"], "count: 2");
    EXPECT_GE(summary["frames"].get<int>(), 180);
    // The store file is still there after the command has returned: a directory named with
    // --data-dir is kept, unlike the temporary one used when none is named.
    EXPECT_TRUE(std::filesystem::exists(dir / "prefs.db"));
}

TEST(CommandLine, AnalyticsPrintsWhatARunKeptOnTheDevice) {
    Debug::SetEcho(false);
    test::TempDir dir;
    const std::string dataDir = dir.Path().string();
    const std::string script = (dir / "events.txt").string();
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before the run opens it. The script tracks three events: "first" once, then "second"
    // twice.
    std::ofstream(script) << "load Demo\ncall DemoCounter Track first\ncall DemoCounter Track second\n"
                             "call DemoCounter Track second\nframes 1\n";
    // Runs one command in-process and returns its exit code. Output and errors are joined into the
    // one string, which is replaced on each call, so a failed check can print the reason and a
    // message is found whichever stream it went to.
    auto run = [&](std::vector<const char*> args, std::string& out) {
        args.insert(args.begin(), "ridgeback");
        std::ostringstream o, e;
        const int code = RunCommandLine(static_cast<int>(args.size()), args.data(), o, e);
        out = o.str() + e.str();
        return code;
    };
    std::string text;
    ASSERT_EQ(run({"run", "--script", script.c_str(), "--data-dir", dataDir.c_str()}, text), 0) << text;
    Debug::SetEcho(true);

    // A separate command reads the events back, so they must have reached the data directory and
    // not just the memory of the run. Of first, second, second, the last two are both "second".
    ASSERT_EQ(run({"analytics", "--data-dir", dataDir.c_str(), "--last", "2"}, text), 0) << text;
    std::istringstream lines(text);
    std::string line;
    std::vector<std::string> names;
    while (std::getline(lines, line))
        names.push_back(nlohmann::json::parse(line).at("name"));
    EXPECT_EQ(names, (std::vector<std::string>{"second", "second"}));

    // Compared as raw text, which also fixes the key order, the one line per name and "first"
    // coming before "second".
    ASSERT_EQ(run({"analytics", "--data-dir", dataDir.c_str(), "--counts"}, text), 0) << text;
    EXPECT_EQ(text, "{\"count\":1,\"name\":\"first\"}\n{\"count\":2,\"name\":\"second\"}\n");

    // Nothing has created this subdirectory. Having no events to show is a failed command, exit
    // code 1, and not a bad command line, which would give 2.
    EXPECT_EQ(run({"analytics", "--data-dir", (dataDir + "/none").c_str()}, text), 1);
    EXPECT_NE(text.find("no analytics kept"), std::string::npos);
}

// ---------------------------------------------------------------------------------------------
// The binary

struct Process {
    // Outside the 0 to 255 a process can exit with, so it can never be taken for a real exit code.
    int code = -1;
    std::string out, err;
};

// Reads the bytes as they are, which the PNG test relies on. A file that cannot be opened gives an
// empty string and no error, so a check for empty output does not show that the file was there.
std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs the binary through the shell, from the scratch directory, with `env` before it.
Process RunBinary(const test::TempDir& dir, const std::string& args, const std::string& stdinText,
                  const std::string& env = "") {
    // Written and closed before the shell starts. Each run overwrites the same three files, which
    // is why the results are read into the Process before returning.
    std::ofstream(dir / "stdin.txt") << stdinText;
    // Relative names in the arguments, such as "--data-dir data", land in the scratch directory
    // because of the cd. `args` and `env` go into the command unquoted: a value that may hold
    // spaces has to bring its own quotes. `env` stands directly before the binary, so it can be
    // variable assignments or a whole `env -u NAME` command.
    const std::string cmd = "cd '" + dir.Path().string() + "' && " + env + " '" RIDGEBACK_BINARY "' " + args +
                            " < stdin.txt > stdout.txt 2> stderr.txt";
    int status = std::system(cmd.c_str());
    Process p;
    // The status is that of the shell, which passes on the binary's exit code; a binary ended by a
    // signal usually shows as 128 plus the signal number. The -1 is for a shell that could not be
    // started or did not exit normally.
    p.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    p.out = ReadFile(dir / "stdout.txt");
    p.err = ReadFile(dir / "stderr.txt");
    return p;
}

TEST(RidgebackBinary, RunsAScriptFromStandardInputWithItsExitCodes) {
    test::TempDir dir;
    struct Case {
        const char* script;
        int code;
        const char* out;
    };
    // The three exit codes of a script: 0 when every expectation holds, 1 when one fails, 2 when
    // the script itself is wrong. An expectation that holds prints nothing, so the first case
    // shows only its press, while a failed one prints both the expected and the actual value.
    const Case cases[] = {
        {"load Demo\npress /Canvas/Button\nexpect get DemoCounter.count 1\n", 0,
         "{\"press\":\"/Canvas/Button\",\"clicked\":true}\n"},
        {"load Demo\nexpect get DemoCounter.count 5\n", 1,
         "{\"expect\":\"get DemoCounter.count\",\"expected\":5,\"actual\":0}\n"},
        {"load Demo\nfly away\n", 2, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        Process p = RunBinary(dir, "run --script -", c.script);
        EXPECT_EQ(p.code, c.code) << p.err;
        EXPECT_EQ(p.out, c.out);
    }
    EXPECT_NE(RunBinary(dir, "run --script -", "fly away\n").err.find("stdin:1: unknown command 'fly'"),
              std::string::npos);
    // A directory reads as an empty stream: refused, not passed as a script that checked nothing.
    Process folder = RunBinary(dir, "run --script .", "");
    EXPECT_EQ(folder.code, 2);
    EXPECT_EQ(folder.out, "");
    EXPECT_NE(folder.err.find("cannot run script '.': it is a directory"), std::string::npos) << folder.err;
}

TEST(RidgebackBinary, TheDefaultDataDirectoryIsTemporary) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "tmp");
    // Points temporary files at an empty folder inside the scratch directory. The check for
    // leftovers would mean nothing in the system's shared one, where other programs keep files
    // too.
    const std::string env = "TMPDIR='" + (dir / "tmp").string() + "'";
    Process p = RunBinary(dir, "run --script -", "prefs set a 1\nprefs get a\n", env);
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(p.out, "{\"prefs\":\"a\",\"value\":1}\n");
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the run's data directory was left behind";
}

// Without a display the game still starts at its main menu: the demo presses through it to the
// first Sky level like a player, and the autopilot rides that level.
TEST(RidgebackBinary, WithoutADisplayItSaysSoAndPlaysFromTheMainMenu) {
    test::TempDir dir;
    // No display answers under this driver name, wherever the test runs.
    Process p = RunBinary(dir, "--data-dir data", "", "SDL_VIDEODRIVER=no-such-display");
    EXPECT_EQ(p.code, 0) << p.err;
    std::istringstream in(p.out);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // One notice, four menu presses and the ride make six lines. This has to be an ASSERT because
    // the lines are indexed up to lines[5] below.
    ASSERT_EQ(lines.size(), 6u) << p.out;
    EXPECT_NE(lines[0].find("no display"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("headless demo"), std::string::npos) << lines[0];
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 5),
              (std::vector<std::string>{"menu: Play", "menu: Select", "menu: Sky", "menu: level 1"}));
    nlohmann::json ride = nlohmann::json::parse(lines[5], nullptr, false);
    ASSERT_TRUE(ride.is_object()) << lines[5];
    EXPECT_EQ(ride["mode"], "sky");
    EXPECT_EQ(ride["level"], 1);
    EXPECT_EQ(ride["result"], "complete");
    // The menu wrote a fresh install's balance before the level paid for itself.
    EXPECT_EQ(ride["coinsBefore"], 100);
    // The 100 from the menu plus 50 for the first Sky level. An autoplay ride on a new store does
    // not pass through the menu and starts from 0 instead.
    EXPECT_EQ(ride["coinsAfter"], 150);
}

// `ridgeback autoplay`: one JSON line, the exit code of the result, and a store of its own unless
// one is named.
TEST(RidgebackBinary, AutoplayPrintsOneLineAndKeepsToItsOwnStore) {
    test::TempDir dir;
    std::filesystem::create_directory(dir / "tmp");
    const std::string env = "TMPDIR='" + (dir / "tmp").string() + "'";
    Process p = RunBinary(dir, "autoplay water:2", "", env);
    EXPECT_EQ(p.code, 0) << p.err;
    nlohmann::json line = nlohmann::json::parse(p.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << p.out;
    // rfind with position 0 can only match at the start, so this is a "starts with" test. It is
    // made on the raw text because nlohmann::json sorts its keys when parsing and the printed
    // order is lost after that.
    EXPECT_EQ(p.out.rfind("{\"mode\":\"water\",\"level\":2,\"result\":", 0), 0u) << p.out;
    EXPECT_EQ(p.out.back(), '\n');
    EXPECT_EQ(line["mode"], "water");
    EXPECT_EQ(line["level"], 2);
    EXPECT_EQ(line["result"], "complete");
    EXPECT_GT(line["time"].get<double>(), 5.4); // at least the finish's own 5.4 s
    EXPECT_EQ(line["coinsBefore"], 0);
    EXPECT_EQ(line["coinsAfter"], 100);
    std::vector<std::string> keys;
    for (auto it = line.begin(); it != line.end(); ++it)
        keys.push_back(it.key());
    // The parsed keys come out in alphabetical order, whatever order was printed. Comparing the
    // whole list also catches a key added to the line.
    EXPECT_EQ(keys,
              (std::vector<std::string>{"coinsAfter", "coinsBefore", "level", "mode", "result", "time"}));
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the ride's store was left behind";

    // With a store named, the reward is paid into it and the next ride starts from it.
    Process first = RunBinary(dir, "autoplay sky:1 --data-dir data", "");
    ASSERT_EQ(first.code, 0) << first.err;
    Process again = RunBinary(dir, "autoplay sky:1 --data-dir data", "");
    nlohmann::json second = nlohmann::json::parse(again.out, nullptr, false);
    ASSERT_TRUE(second.is_object()) << again.out;
    EXPECT_EQ(second["coinsBefore"], 50);
    EXPECT_EQ(second["coinsAfter"], 100);

    EXPECT_EQ(RunBinary(dir, "autoplay sky:99", "").code, 2);
}

TEST(RidgebackBinary, ScreenshotWritesAPngOfTheSizeAsked) {
    test::TempDir dir;
    Process p = RunBinary(
        dir, "screenshot --scene 0 --seconds 0.5 --size 320x180 --out shot.png --data-dir data", "");
    // A machine without offscreen OpenGL skips; a window library that does not load fails.
    if (p.code != 0 && p.err.find("cannot render offscreen") != std::string::npos &&
        p.err.find("cannot load the window") == std::string::npos)
        GTEST_SKIP() << "no offscreen OpenGL here: " << p.err;
    ASSERT_EQ(p.code, 0) << p.err;
    nlohmann::json line = nlohmann::json::parse(p.out, nullptr, false);
    ASSERT_TRUE(line.is_object()) << p.out;
    EXPECT_EQ(line["scene"], "MainMenu");
    // Half a second at 60 frames a second is 30 frames; the count printed is one more than that.
    EXPECT_EQ(line["frames"], 31);
    // PNG signature, then the IHDR chunk's big-endian width and height.
    const std::string png = ReadFile(dir / "shot.png");
    // The signature takes 8 bytes, the chunk's length and type 4 each, then width and height 4
    // each: 24 in all. The width therefore starts at 16 and the height at 20, and the size check
    // keeps those reads inside the string.
    ASSERT_GT(png.size(), 24u);
    // Starts at 1 because the first byte of the signature is not a letter.
    EXPECT_EQ(png.substr(1, 3), "PNG");
    // The casts matter where char is signed: the height 180 ends in a byte that would read as -76
    // and spoil the sum. The width 320 is stored as 0, 0, 1, 64, which gives 256 + 64.
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(png[at]) << 24) | (static_cast<unsigned char>(png[at + 1]) << 16) |
               (static_cast<unsigned char>(png[at + 2]) << 8) | static_cast<unsigned char>(png[at + 3]);
    };
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 180u);

    // Without --data-dir it plays on a scratch store of its own, gone at exit: the player's data
    // directory is neither made nor written, even by clicks that spend first-run pages and coins.
    std::filesystem::create_directory(dir / "home");
    std::filesystem::create_directory(dir / "tmp");
    // The data directory variable points inside the home folder, so the one emptiness check on
    // home covers both places a player's data could go.
    const std::string env = "HOME='" + (dir / "home").string() + "' XDG_DATA_HOME='" +
                            (dir / "home/data").string() + "' TMPDIR='" + (dir / "tmp").string() + "'";
    Process own = RunBinary(dir, "screenshot --size 64x36 --seconds 1 --out own.png", "", env);
    ASSERT_EQ(own.code, 0) << own.err;
    EXPECT_TRUE(std::filesystem::is_empty(dir / "home")) << "the player's data directory was written";
    EXPECT_TRUE(std::filesystem::is_empty(dir / "tmp")) << "the scratch store was left behind";

    // A picture that cannot be written is a failure with its reason, not a success line.
    Process full = RunBinary(dir, "screenshot --size 64x36 --out /dev/full --data-dir data", "");
    EXPECT_EQ(full.code, 1);
    EXPECT_EQ(full.out, "");
    EXPECT_NE(full.err.find("cannot write /dev/full: No space left on device"), std::string::npos)
        << full.err;
}

// A second instance on a data directory in use shows the saved progress, says so in one line
// and saves nothing, so the two cannot write their values over each other's.
TEST(RidgebackBinary, ASecondInstanceOnADataDirectorySavesNothing) {
    test::TempDir dir;
    Process first = RunBinary(dir, "run --data-dir data --script -", "prefs set coins 300\n");
    ASSERT_EQ(first.code, 0) << first.err;
    // Two pipes keep the processes in step: the child reports on `ready` whether it holds the
    // lock, and the parent tells it on `release` when to let go.
    int ready[2], release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t running = fork(); // stands for a game that is running on the directory
    if (running == 0) {
        DataDirLock::Outcome outcome;
        std::string detail;
        // Taken after the fork, so the lock belongs to another process with its own pid, which the
        // message of the second run must name.
        auto lock = DataDirLock::Take((dir / "data").string(), outcome, detail);
        const char ok = lock ? 'y' : 'n';
        char c;
        // Blocks until the parent writes a byte, which keeps the lock held for the whole of the
        // second run. The `(void)!` discards the result of read without a compiler warning.
        if (write(ready[1], &ok, 1) == 1) (void)!read(release[0], &c, 1);
        // Ends the child without running destructors or flushing copied buffers, so the scratch
        // directory and the test framework's state are left to the parent alone.
        _exit(0);
    }
    char ok = 0;
    // Waits until the child has tried for the lock; without this the second run could reach the
    // directory first and find it free.
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, 'y');
    // Reads the saved 300, sets 5 and reads 5 back: within its own run the value changes as usual,
    // although nothing of it is saved.
    Process second = RunBinary(dir, "run --data-dir data --script -",
                               "prefs get coins\nprefs set coins 5\nprefs get coins\n");
    // Sent only after the second run has ended. The waitpid below then makes sure that the child
    // is gone before the last run opens the directory, so that run is not refused as well.
    ASSERT_EQ(write(release[1], "x", 1), 1);
    int status = 0;
    waitpid(running, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
    EXPECT_EQ(second.code, 0) << second.err;
    EXPECT_EQ(second.out, "{\"prefs\":\"coins\",\"value\":300}\n{\"prefs\":\"coins\",\"value\":5}\n");
    EXPECT_EQ(second.err, "error: store: data is in use by another running Ridgeback (pid " +
                              std::to_string(running) +
                              "); this run shows the progress saved in data/prefs.db but saves nothing\n");
    // Still 300 and not 5, read by a run that has the directory to itself.
    Process after = RunBinary(dir, "run --data-dir data --script -", "prefs get coins\n");
    EXPECT_EQ(after.out, "{\"prefs\":\"coins\",\"value\":300}\n") << "the second run wrote the store";
}

// The game's information lines ("in open level", a coin's name) go to the log file in the data
// directory and to the runner's `log`; the terminal gets errors only, unless --verbose. Errors
// reach it from every command, autoplay included (a store that cannot be read).
TEST(RidgebackBinary, TheTerminalGetsErrorsTheLogFileEverything) {
    test::TempDir dir;
    const std::string script = "load WaterLevel\nwait-game 0.5\nexpect log contains \"in open level\"\n";
    Process quiet = RunBinary(dir, "run --script - --data-dir data", script);
    EXPECT_EQ(quiet.code, 0) << quiet.err;
    EXPECT_EQ(quiet.err.find("in open level"), std::string::npos) << quiet.err;
    EXPECT_NE(ReadFile(dir / "data" / "ridgeback.log").find("in open level\n"), std::string::npos);
    // The same data directory again: this run starts a new ridgeback.log and the quiet run's log
    // moves to ridgeback.log.1, which is the file read next.
    Process verbose = RunBinary(dir, "run --script - --data-dir data --verbose", script);
    EXPECT_NE(verbose.err.find("in open level"), std::string::npos) << verbose.err;
    EXPECT_NE(ReadFile(dir / "data" / "ridgeback.log.1").find("in open level"), std::string::npos)
        << "the run before is kept";

    std::filesystem::create_directory(dir / "broken");
    std::ofstream(dir / "broken" / "prefs.db") << "not a database, not at all";
    // Only the error text is checked, not the exit code: what matters here is that autoplay
    // reports a store it cannot read.
    Process ride = RunBinary(dir, "autoplay sky:1 --data-dir broken", "");
    EXPECT_NE(ride.err.find("error: "), std::string::npos) << "the store's trouble is told";
    EXPECT_NE(ride.err.find("prefs.db"), std::string::npos) << ride.err;
}

// A build index outside the build list is refused in one line, with or without a display; and a
// run without a display says so in its own words only.
TEST(RidgebackBinary, AWrongSceneIsOneLineAndNoDisplayOneMore) {
    test::TempDir dir;
    // One row would play and has no display, the other only takes a picture. Both must give the
    // same single line, so the missing display is not mentioned when the scene number is already
    // wrong.
    const char* const runs[][2] = {
        {"--scene 99 --data-dir data", "SDL_VIDEODRIVER=no-such-display"},
        {"screenshot --scene 99 --out x.png --data-dir data", ""},
    };
    for (const auto& r : runs) {
        SCOPED_TRACE(r[0]);
        Process p = RunBinary(dir, r[0], "", r[1]);
        EXPECT_EQ(p.code, 2);
        EXPECT_EQ(p.err, "ridgeback: --scene 99: the build list has scenes 0 to 5\n");
        EXPECT_EQ(p.out, "");
    }
    // Nothing names a display at all (as on a server): no line from the window system's libraries.
    Process p = RunBinary(dir, "--data-dir data", "",
                          "env -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR -u SDL_VIDEODRIVER");
    EXPECT_EQ(p.code, 0) << p.err;
    EXPECT_EQ(p.err.find("XDG_RUNTIME_DIR"), std::string::npos) << p.err;
    EXPECT_NE(p.out.find("no display"), std::string::npos) << p.out;
}

TEST(RidgebackBinary, BadCommandLinesAndMissingScriptsExitTwo) {
    test::TempDir dir;
    EXPECT_EQ(RunBinary(dir, "--bogus", "").code, 2);
    EXPECT_EQ(RunBinary(dir, "run", "").code, 2);
    // One line, once: not the start-up's error line as well.
    Process build = RunBinary(dir, "--build nope --data-dir data", "");
    EXPECT_EQ(build.code, 2);
    // Same one-line check as for the bad option: the first newline is also the last character.
    EXPECT_EQ(build.err.find('\n'), build.err.size() - 1) << build.err;
    EXPECT_NE(build.err.find("--build nope: no such build"), std::string::npos) << build.err;
    // The name is looked up in the scratch directory, where no such file exists. The code is 2, as
    // for a script with an unknown command, and not the 1 of a failed expectation.
    Process p = RunBinary(dir, "run --script no-such-script.txt", "");
    EXPECT_EQ(p.code, 2);
    EXPECT_NE(p.err.find("cannot open script 'no-such-script.txt'"), std::string::npos) << p.err;
}

} // namespace
} // namespace rb
