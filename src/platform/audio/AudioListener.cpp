/*
 * Tracks the enabled listeners and works out how loud a source is heard.
 */
#include "platform/audio/AudioListener.h"

#include <algorithm>

#include "platform/core/Math.h"

namespace rb {

float AudioListener::Audible(float sourceVolume) {
    if (enabled_.empty()) return 0;
    // Each factor is clamped before multiplying: 2 × 0.5 gives 0.5, not 1.
    return Mathf::Clamp01(sourceVolume) * Mathf::Clamp01(volume);
}

AudioListener::~AudioListener() {
    enabled_.Remove(this);
}
void AudioListener::OnEnable() {
    enabled_.Add(this);
}
void AudioListener::OnDisable() {
    enabled_.Remove(this);
}

} // namespace rb
