#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/core/Math.h"

namespace rb {

float AudioListener::Audible(float sourceVolume) {
    if (enabled_.empty()) return 0;
    return Mathf::Clamp01(sourceVolume) * Mathf::Clamp01(volume);
}

AudioListener::~AudioListener() {
    std::erase(enabled_, this);
}

void AudioListener::OnEnable() {
    if (std::find(enabled_.begin(), enabled_.end(), this) == enabled_.end()) enabled_.push_back(this);
}

void AudioListener::OnDisable() {
    std::erase(enabled_, this);
}

} // namespace rb
