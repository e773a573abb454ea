#pragma once
// Where the game keeps its data between runs: the store, the analytics log, settings overrides.
#include <memory>
#include <string>
#include <string_view>

namespace rb {

// The store's file name inside the data directory.
inline constexpr std::string_view kPrefFileName = "prefs.db";

// $XDG_DATA_HOME/ridgeback when XDG_DATA_HOME is set to an absolute path (relative values are
// ignored, as the XDG rules ask), else $HOME/.local/share/ridgeback, else "ridgeback-data" in the
// working directory when not even HOME is set. The directory is not created here.
std::string DefaultDataDir();

// dataDir joined with kPrefFileName.
std::string PrefFilePath(std::string_view dataDir);

// The lock file inside a data directory.
inline constexpr std::string_view kDataDirLockName = "lock";

// One running game's exclusive hold on a data directory (flock on <dir>/lock, which records the
// holder's pid), so that two instances cannot write their cached values over each other's. Held
// until destroyed; the kernel lets go of it when the process dies, however it dies.
class DataDirLock {
public:
    enum class Outcome {
        Taken,      // this process holds the directory
        Busy,       // another process holds it: `detail` names it ("pid 1234")
        Unavailable // no lock file can be made there (read-only, missing): `detail` says why
    };

    // Creates `dir` when needed and tries to take its lock without waiting.
    static std::unique_ptr<DataDirLock> Take(const std::string& dir, Outcome& outcome, std::string& detail);

    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_;
};

// The game's log of its latest run, and of the run before it, inside the data directory.
inline constexpr std::string_view kLogFileName = "ridgeback.log";
inline constexpr std::string_view kPreviousLogFileName = "ridgeback.log.1";

} // namespace rb
