/*
 * Works out where the data directory is and holds an exclusive flock on a file inside it. Take
 * opens the lock file, tries the lock without waiting, then writes its pid for other instances to
 * read. The descriptor passes to the returned DataDirLock, whose destructor closes it.
 */
#include "platform/store/DataDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace rb {

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "ridgeback").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return (fs::path(home) / ".local" / "share" / "ridgeback").string();
    return "ridgeback-data";
}

std::string PrefFilePath(std::string_view dataDir) {
    return (std::filesystem::path(dataDir) / kPrefFileName).string();
}

std::unique_ptr<DataDirLock> DataDirLock::Take(const std::string& dir, Outcome& outcome,
                                               std::string& detail) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // The error goes unread because a directory that could not be made shows up as a failed open
    // below.
    fs::create_directories(dir, ec);
    const std::string path = (fs::path(dir) / kDataDirLockName).string();
    // No O_TRUNC, since opening must not wipe the pid of a current holder. O_CLOEXEC keeps the
    // descriptor, and the lock with it, out of programs this process executes.
    const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        outcome = Outcome::Unavailable;
        detail = "cannot open " + path + ": " + std::strerror(errno);
        return nullptr;
    }
    int rc;
    // A signal can interrupt the call before it decides anything, so EINTR alone is retried.
    while ((rc = flock(fd, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (rc != 0) {
        // Saved first, because pread and close may overwrite errno.
        const int why = errno;
        char pid[32] = {};
        const ssize_t n = pread(fd, pid, sizeof pid - 1, 0);
        close(fd);
        if (why != EWOULDBLOCK) {
            outcome = Outcome::Unavailable;
            detail = "cannot lock " + path + ": " + std::strerror(why);
            return nullptr;
        }
        outcome = Outcome::Busy;
        detail = n > 0 ? "pid " + std::string(pid, static_cast<std::size_t>(n))
                       : "a process that has not said who";
        return nullptr;
    }
    // Who holds it, for the message a second instance gives; the lock works without it.
    const std::string self = std::to_string(getpid());
    // Emptied before writing so that a shorter pid leaves no old digits: 87 written over 1234
    // would read 8734.
    [[maybe_unused]] const bool recorded =
        ftruncate(fd, 0) == 0 && pwrite(fd, self.data(), self.size(), 0) == static_cast<ssize_t>(self.size());
    outcome = Outcome::Taken;
    detail.clear();
    return std::unique_ptr<DataDirLock>(new DataDirLock(fd));
}

DataDirLock::~DataDirLock() {
    close(fd_); // closing the last descriptor of the open file releases the flock
}

} // namespace rb
