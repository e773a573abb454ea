#pragma once
// A sound source on an object. Headless it keeps time without making a sound; the sound device of
// a later host mixes every playing source at its playback position.
//
// Like the usual engine: enabling the source (or activating its object) with playOnAwake plays
// it; disabling it stops it. Playback time is real time (it runs on while the game is paused).
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace rb {

class AudioSource : public Component {
public:
    std::string clip;
    // 0..1, before the listener's global volume.
    float volume = 1.0f;
    bool loop = false;
    bool playOnAwake = true;
    // Playback speed: 2 plays the clip twice as fast and an octave higher (an engine's revs).
    float pitch = 1.0f;

    // From the start, also when already playing. Writes a line to the AudioLog.
    void Play();
    void Stop();
    bool isPlaying() const { return playing_; }
    // Playback position in seconds.
    float time() const { return position_; }
    // The clip's length as AudioClips knows it, or AudioClips::kUnknownLength.
    float clipLength() const;

    // Every source playing now, in the order they started (the mixer's list).
    static const std::vector<AudioSource*>& playingSources() { return playingList_; }

    ~AudioSource() override;
    void OnEnable() override;
    void OnDisable() override;
    // Advances the playback position by the frame's unscaled time.
    void Update() override;

private:
    void SetPlaying(bool on);

    bool playing_ = false;
    float position_ = 0;
    uint64_t startFrame_ = 0; // the frame Play ran in: that frame's time is not counted
    // The clip's length as last read, for that clip name and that version of AudioClips (a source
    // playing asks every frame).
    mutable std::string lengthOf_;
    mutable uint64_t lengthVersion_ = ~uint64_t{0};
    mutable float length_ = 0;
    static inline std::vector<AudioSource*> playingList_;
};

} // namespace rb
