#pragma once
// The engine's log. Every line goes to a sink that keeps them in memory (tests and the scenario
// runner read them) and to the log file when one is set (the game's, in its data directory).
// Standard error gets the error lines only, and the information lines too when verbose; tests
// switch the echo off altogether. Log and LogError may be called on any thread (a line from
// another thread joins the sink when the main thread next reads or writes it, and is written to
// the file and the terminal at once); everything else is main thread only.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace rb {

enum class LogLevel { Info, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Debug {
public:
    static void Log(std::string_view text);
    static void LogError(std::string_view text);

    // Every line written since start (or the last Clear). Readers keep an index of what they
    // have seen instead of clearing, so several readers can share the sink.
    static const std::vector<LogLine>& Lines();
    static void Clear();
    // Echo to standard error; on by default for the game, off in tests.
    static void SetEcho(bool on);
    // Information lines reach standard error too (the command line's --verbose). Off by default.
    static void SetVerbose(bool on);
    // Every line from now on is appended to `path` as well, after the file is emptied ("" closes
    // it). Returns "" or why it cannot be written; the log then goes on without a file. A file
    // stops taking lines at kMaxFileBytes, with a last line saying so.
    static std::string SetLogFile(const std::string& path);
    static constexpr std::size_t kMaxFileBytes = 16u << 20;
    // Lines beyond this many are dropped from the front, so a long run does not grow without bound.
    static constexpr std::size_t kMaxLines = 100000;
    // Number of lines dropped from the front so far; a reader's index minus this is its position.
    static std::size_t Dropped();
};

} // namespace rb
