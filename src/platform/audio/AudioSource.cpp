/*
 * Runs a playback clock for each source and keeps the shared list of playing ones. Play rewinds
 * and logs the start, Update advances the clock until the clip wraps or stops, and SetPlaying
 * keeps flag and list in step.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

float AudioSource::clipLength() const {
    if (lengthVersion_ == AudioClips::version() && lengthOf_ == clip) return length_;
    auto len = AudioClips::Length(clip);
    // A zero or negative length counts as unknown, so the fmod in Update never gets a zero
    // divisor.
    length_ = len && *len > 0 ? *len : AudioClips::kUnknownLength;
    lengthOf_ = clip;
    lengthVersion_ = AudioClips::version();
    return length_;
}

void AudioSource::Play() {
    position_ = 0;
    startFrame_ = Time::frameCount;
    SetPlaying(true);
    AudioLogEntry e;
    e.clip = clip;
    e.source = gameObject().name();
    e.time = Time::time;
    e.frame = Time::frameCount;
    e.volume = volume;
    e.listenerVolume = AudioListener::volume;
    e.heard = AudioListener::Audible(volume) > 0;
    AudioLog::Record(std::move(e));
}

void AudioSource::Stop() {
    SetPlaying(false);
    position_ = 0;
}

void AudioSource::SetPlaying(bool on) {
    // A restart while playing must not list the source twice; it keeps its place.
    if (playing_ == on) return;
    playing_ = on;
    if (on)
        playingList_.push_back(this);
    else
        std::erase(playingList_, this);
}

AudioSource::~AudioSource() {
    // The list holds raw pointers, so a dying source must leave it.
    std::erase(playingList_, this);
}

void AudioSource::OnEnable() {
    if (playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Update() {
    if (!playing_ || startFrame_ == Time::frameCount) return;
    // A negative pitch holds the position still.
    position_ += Time::unscaledDeltaTime * std::max(pitch, 0.0f);
    const float length = clipLength();
    if (position_ < length) return;
    if (loop) {
        // Keeps the overshoot: 2.5 s in a 1 s clip becomes 0.5 s.
        position_ = std::fmod(position_, length);
    } else {
        Stop();
    }
}

} // namespace rb
