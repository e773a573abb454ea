#pragma once
// A record of the sounds started, for tests and the scenario runner, which read and clear it.
// Kept to the last kMaxEntries.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace rb {

struct AudioLogEntry {
    std::string clip;
    std::string source;       // name of the source's object
    double time = 0;          // Time::time (scaled game seconds) when it started
    uint64_t frame = 0;       // Time::frameCount
    float volume = 1;         // the source's own volume
    float listenerVolume = 1; // AudioListener::volume at that moment
    bool heard = true;        // an enabled listener existed and neither volume was 0
};

class AudioLog {
public:
    static constexpr std::size_t kMaxEntries = 10000;

    static void Record(AudioLogEntry e);
    static const std::vector<AudioLogEntry>& entries() { return entries_; }
    static void Clear() { entries_.clear(); }

private:
    static inline std::vector<AudioLogEntry> entries_;
};

} // namespace rb
