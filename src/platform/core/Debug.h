#pragma once
// The engine's log. Lines go to a sink that keeps them in memory (tests and the scenario runner
// read them) and, when echo is on, to standard error. Log and LogError may be called on any
// thread (a line from another thread joins the sink when the main thread next reads or writes
// it); everything else is main thread only.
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
    // Lines beyond this many are dropped from the front, so a long run does not grow without bound.
    static constexpr std::size_t kMaxLines = 100000;
    // Number of lines dropped from the front so far; a reader's index minus this is its position.
    static std::size_t Dropped();
};

} // namespace rb
