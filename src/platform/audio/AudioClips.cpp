/*
 * Keeps clip lengths in one shared table and counts changes, so a cached length can be recognised
 * as stale.
 */
#include "platform/audio/AudioClips.h"

namespace rb {

AudioClips::Table& AudioClips::table() {
    static Table t;
    return t;
}

void AudioClips::SetLength(std::string_view clip, float seconds) {
    table()[std::string(clip)] = seconds;
    // Counts even when the same length is stored again.
    ++version_;
}

std::optional<float> AudioClips::Length(std::string_view clip) {
    auto it = table().find(clip);
    if (it == table().end()) return std::nullopt;
    return it->second;
}

void AudioClips::Clear() {
    table().clear();
    ++version_;
}

} // namespace rb
