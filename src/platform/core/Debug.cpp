#include "platform/core/Debug.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <thread>

namespace rb {
namespace {
std::vector<LogLine> g_lines;
std::size_t g_dropped = 0;
std::atomic<bool> g_echo{true};

// Lines written on other threads (ad networks' workers) wait here until the main thread next
// touches the log, so the sink itself stays a main-thread vector and keeps the order in which
// lines were written.
std::mutex g_pendingMutex;
std::vector<LogLine> g_pending;
// The process's first thread runs the frame loop.
const std::thread::id g_mainThread = std::this_thread::get_id();

void Echo(LogLevel level, std::string_view text) {
    if (g_echo)
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
}

void Append(LogLine&& line) {
    if (g_lines.size() >= Debug::kMaxLines) {
        std::size_t n = Debug::kMaxLines / 10;
        g_lines.erase(g_lines.begin(), g_lines.begin() + static_cast<std::ptrdiff_t>(n));
        g_dropped += n;
    }
    g_lines.push_back(std::move(line));
}

// Main thread: takes in what other threads wrote meanwhile.
void Drain() {
    std::lock_guard lock(g_pendingMutex);
    if (g_pending.empty()) return;
    for (LogLine& line : g_pending)
        Append(std::move(line));
    g_pending.clear();
}

void Write(LogLevel level, std::string_view text) {
    if (std::this_thread::get_id() != g_mainThread) {
        std::lock_guard lock(g_pendingMutex);
        g_pending.push_back({level, std::string(text)});
        Echo(level, text);
        return;
    }
    Drain();
    Append({level, std::string(text)});
    Echo(level, text);
}
} // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Debug::Lines() {
    Drain();
    return g_lines;
}
void Debug::Clear() {
    {
        std::lock_guard lock(g_pendingMutex);
        g_pending.clear();
    }
    g_lines.clear();
    g_dropped = 0;
}
void Debug::SetEcho(bool on) {
    g_echo = on;
}
std::size_t Debug::Dropped() {
    Drain();
    return g_dropped;
}

} // namespace rb
