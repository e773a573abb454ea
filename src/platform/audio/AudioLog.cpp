/*
 * Appends entries, dropping the oldest 5000 in one go once 10000 are held.
 */
#include "platform/audio/AudioLog.h"

#include <utility>

namespace rb {

void AudioLog::Record(AudioLogEntry e) {
    if (entries_.size() >= kMaxEntries) entries_.erase(entries_.begin(), entries_.begin() + kMaxEntries / 2);
    entries_.push_back(std::move(e));
}

} // namespace rb
