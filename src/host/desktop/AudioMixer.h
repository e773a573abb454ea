#pragma once
// The sound of the game: clips made in code, and the mix of every playing AudioSource.
//
// Threads: Sync runs on the main thread once per frame (after the frame's scripts), copying
// which sources play, at what position and how loud, into the mixer's voices; Mix runs on the
// sound device's thread and advances the voices on its own between syncs. A mutex guards the
// voices; neither side holds it for longer than one buffer's mix.
//
// Loudness: a source is heard at its volume times AudioListener::volume, and not at all when no
// listener is enabled (AudioListener::Audible).
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace rb::desktop {

// Mono samples at AudioMixer::kSampleRate, -1..1.
struct AudioClipData {
    std::string name;
    std::vector<float> samples;
    float seconds() const;
};

class AudioMixer {
public:
    static constexpr int kSampleRate = 44100;

    // Makes the built-in clips — "engine" (a loop), "crash", "explosion", "coin", "checkpoint",
    // "click", "skid" (a loop), "land", "splash", "wind" (a loop), "music" (the menu's loop),
    // "beep" and "beep_go" (a countdown's seconds and its start) — and registers their lengths
    // with AudioClips.
    AudioMixer();

    // The clip a source's clip name plays: the exact name, else the first built-in clip whose
    // name it contains, case-insensitively ("BikeEngineLoop" plays "engine"), else nullptr
    // (silent).
    const AudioClipData* FindClip(std::string_view name) const;
    const std::vector<AudioClipData>& clips() const { return clips_; }

    // Main thread, once per frame.
    void Sync();
    // Sound thread: fills `frames` interleaved stereo frames of `out` (overwriting it).
    void Mix(float* out, int frames);
    // Voices sounding now (tests, benchmarks).
    std::size_t voiceCount() const;

private:
    struct Voice {
        const void* source = nullptr; // identity only, never dereferenced off the main thread
        const AudioClipData* clip = nullptr;
        double position = 0; // samples
        float gain = 0;
        float pitch = 1;
        float lastSourceTime = 0; // seconds, to notice a restart
        bool loop = false;
        bool seen = false;
        bool done = false;
    };

    std::vector<AudioClipData> clips_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
};

} // namespace rb::desktop
