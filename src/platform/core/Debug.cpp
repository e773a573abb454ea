#include "platform/core/Debug.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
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

std::atomic<bool> g_verbose{false};

// The log file, written from any thread under its own lock.
std::mutex g_fileMutex;
std::FILE* g_file = nullptr;
std::size_t g_fileBytes = 0;

const char* Prefix(LogLevel level) {
    return level == LogLevel::Error ? "error: " : "";
}

void Echo(LogLevel level, std::string_view text) {
    if (g_echo && (level == LogLevel::Error || g_verbose))
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    std::lock_guard lock(g_fileMutex);
    if (!g_file) return;
    const std::size_t bytes = std::strlen(Prefix(level)) + text.size() + 1;
    if (g_fileBytes + bytes > Debug::kMaxFileBytes) {
        std::fputs("log file full: later lines are not written\n", g_file);
        std::fclose(g_file);
        g_file = nullptr;
        return;
    }
    std::fprintf(g_file, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
    // Line by line, so that a crash leaves everything before it in the file.
    std::fflush(g_file);
    g_fileBytes += bytes;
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
void Debug::SetVerbose(bool on) {
    g_verbose = on;
}
std::string Debug::SetLogFile(const std::string& path) {
    std::lock_guard lock(g_fileMutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
    g_fileBytes = 0;
    if (path.empty()) return {};
    g_file = std::fopen(path.c_str(), "w");
    if (!g_file) return path + ": " + std::strerror(errno);
    return {};
}
std::size_t Debug::Dropped() {
    Drain();
    return g_dropped;
}

} // namespace rb
