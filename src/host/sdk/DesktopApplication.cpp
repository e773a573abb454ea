/*
 * Checks an address, starts the opener on it in a child process and learns the outcome later.
 * OpenURL adds each started child to running_, and Poll removes it once waitpid reports its end,
 * so without regular Poll calls ended children stay behind as zombies. Refusals and failures are
 * counted apart, and only failures reach the notice sink.
 */
#include "host/sdk/DesktopApplication.h"

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Debug.h"

namespace rb {
namespace {

// The exit code of a child whose execvp failed, as a shell gives for a command it cannot find.
constexpr int kCannotRun = 127;

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for a negative char, hence the cast through unsigned char.
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

} // namespace

bool DesktopApplication::IsAllowedUrl(std::string_view url) {
    for (char c : url) {
        const auto u = static_cast<unsigned char>(c);
        if (u <= 0x20 || u == 0x7f) return false;
    }
    const auto colon = url.find(':');
    if (colon == std::string_view::npos || colon == 0) return false;
    const std::string scheme = Lower(url.substr(0, colon));
    const std::string_view rest = url.substr(colon + 1);
    if (scheme == "http" || scheme == "https")
        return rest.size() > 2 && rest.substr(0, 2) == "//" && rest[2] != '/';
    if (scheme == "market" || scheme == "itms-apps") return !rest.empty();
    return false;
}

void DesktopApplication::OpenURL(std::string_view url) {
    if (!IsAllowedUrl(url)) {
        ++refusals_;
        Debug::LogError("OpenURL: refused '" + std::string(url) +
                        "' (only http, https and store addresses open)");
        return;
    }
    // Everything the children need is made before fork: after it, only async-signal-safe calls.
    const std::string address(url);
    char* const argv[] = {const_cast<char*>(opener_.c_str()), const_cast<char*>(address.c_str()), nullptr};
    const pid_t child = fork();
    if (child < 0) {
        Failed(address, "cannot start " + opener_ + ": " + std::strerror(errno));
        return;
    }
    if (child == 0) {
        execvp(argv[0], argv);
        // _exit skips the exit handlers and stdio buffers the child copied from the game, which
        // exit would run and flush a second time.
        _exit(kCannotRun);
    }
    running_.push_back({child, address});
    ++launches_;
}

void DesktopApplication::Poll() {
    for (std::size_t i = 0; i < running_.size();) {
        int status = 0;
        const pid_t done = waitpid(running_[i].pid, &status, WNOHANG);
        // 0 means still running, and an interrupted call tells nothing, so the entry waits for the
        // next Poll.
        if (done == 0 || (done < 0 && errno == EINTR)) {
            ++i;
            continue;
        }
        // Copied because erase destroys the entry while its address is still needed. The next
        // entry slides into slot i, so i does not advance.
        const Running ended = running_[i];
        running_.erase(running_.begin() + static_cast<std::ptrdiff_t>(i));
        // A waitpid error leaves the outcome unknown: the entry is dropped without counting a
        // failure.
        if (done < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) continue;
        if (WIFEXITED(status) && WEXITSTATUS(status) == kCannotRun)
            Failed(ended.url, opener_ + " could not be run (is it installed?)");
        else if (WIFEXITED(status))
            Failed(ended.url, opener_ + " failed with exit code " + std::to_string(WEXITSTATUS(status)));
        else
            Failed(ended.url, opener_ + " was ended by signal " + std::to_string(WTERMSIG(status)));
    }
}

void DesktopApplication::Failed(const std::string& url, const std::string& why) {
    ++failures_;
    Debug::LogError("OpenURL: could not open " + url + ": " + why);
    if (notice_) notice_("Could not open " + url);
}

std::string DesktopApplication::platform() const {
    return "Linux";
}

} // namespace rb
