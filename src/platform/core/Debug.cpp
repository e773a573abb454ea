#include "platform/core/Debug.h"

#include <cstdio>

namespace rb {
namespace {
std::vector<LogLine> g_lines;
std::size_t g_dropped = 0;
bool g_echo = true;

void Write(LogLevel level, std::string_view text) {
    if (g_lines.size() >= Debug::kMaxLines) {
        std::size_t n = Debug::kMaxLines / 10;
        g_lines.erase(g_lines.begin(), g_lines.begin() + static_cast<std::ptrdiff_t>(n));
        g_dropped += n;
    }
    g_lines.push_back({level, std::string(text)});
    if (g_echo)
        std::fprintf(stderr, "%s%.*s\n", level == LogLevel::Error ? "error: " : "",
                     static_cast<int>(text.size()), text.data());
}
} // namespace

void Debug::Log(std::string_view text) {
    Write(LogLevel::Info, text);
}
void Debug::LogError(std::string_view text) {
    Write(LogLevel::Error, text);
}
const std::vector<LogLine>& Debug::Lines() {
    return g_lines;
}
void Debug::Clear() {
    g_lines.clear();
    g_dropped = 0;
}
void Debug::SetEcho(bool on) {
    g_echo = on;
}
std::size_t Debug::Dropped() {
    return g_dropped;
}

} // namespace rb
