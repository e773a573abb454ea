#include "host/sdk/DesktopApplication.h"

#include <cctype>
#include <cerrno>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/core/Debug.h"

namespace rb {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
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
        Debug::LogError("OpenURL: cannot start " + opener_);
        return;
    }
    if (child == 0) {
        // The middle process exits at once; the opener is adopted by init and reaped there.
        if (fork() == 0) {
            execvp(argv[0], argv);
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    ++launches_;
}

std::string DesktopApplication::platform() const {
    return "Linux";
}

} // namespace rb
