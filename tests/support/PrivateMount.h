#pragma once
// Real file-system faults for tests: a small tmpfs that fills up, or one made read-only, seen only
// by a forked child in a mount namespace of its own (so nothing is left mounted when a test dies).
// Root gets the namespace directly; anyone else through a user namespace, where the child is root
// of its own files but not of the machine.
//
//   auto verdict = test::InPrivateTmpfs(dir.Path(), 64 * 1024, [&](const fs::path& mnt) {
//       ... fill mnt, test, return "" or what went wrong ...
//   });
//   if (!verdict) GTEST_SKIP() << "no mount namespaces here";
//   EXPECT_EQ(*verdict, "");
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace rb::test {

namespace detail {

inline bool WriteWhole(const char* path, const std::string& text) {
    const int fd = open(path, O_WRONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    return close(fd) == 0 && ok;
}

// In the child: a mount namespace whose mounts do not reach the parent's.
inline bool EnterMountNamespace() {
    if (unshare(CLONE_NEWNS) != 0) {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNS) != 0) return false;
        if (!WriteWhole("/proc/self/setgroups", "deny") ||
            !WriteWhole("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !WriteWhole("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return false;
    }
    return mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

} // namespace detail

// Remounts the tmpfs at `mnt` read-only (in the child, after it filled it).
inline std::string MakeReadOnly(const std::filesystem::path& mnt) {
    if (mount(nullptr, mnt.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr) != 0)
        return std::string("cannot remount read-only: ") + std::strerror(errno);
    return {};
}

// Mounts a tmpfs of `bytes` at `dir` (an existing empty directory) in a forked child and runs
// `body` there. Returns what body returned ("" for success), or nullopt when this machine offers
// no mount namespace. The child must not use SQLite connections opened before the fork.
inline std::optional<std::string>
InPrivateTmpfs(const std::filesystem::path& dir, std::size_t bytes,
               const std::function<std::string(const std::filesystem::path&)>& body) {
    int fds[2];
    if (pipe(fds) != 0) return std::string("pipe: ") + std::strerror(errno);
    const pid_t pid = fork();
    if (pid < 0) return std::string("fork: ") + std::strerror(errno);
    if (pid == 0) {
        close(fds[0]);
        constexpr int kNoNamespace = 77;
        if (!detail::EnterMountNamespace()) _exit(kNoNamespace);
        const std::string size = "size=" + std::to_string(bytes);
        std::string verdict;
        if (mount("tmpfs", dir.c_str(), "tmpfs", 0, size.c_str()) != 0)
            verdict = std::string("cannot mount a tmpfs: ") + std::strerror(errno);
        else
            verdict = body(dir);
        const bool sent =
            write(fds[1], verdict.data(), verdict.size()) == static_cast<ssize_t>(verdict.size());
        _exit(sent ? 0 : 1);
    }
    close(fds[1]);
    std::string verdict;
    char buffer[4096];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) break;
        verdict.append(buffer, static_cast<std::size_t>(n));
    }
    close(fds[0]);
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) return std::nullopt;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return verdict + " (the child died: status " + std::to_string(status) + ")";
    return verdict;
}

} // namespace rb::test
