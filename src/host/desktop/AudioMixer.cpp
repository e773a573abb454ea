#include "host/desktop/AudioMixer.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <numbers>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace rb::desktop {
namespace {

constexpr float kRate = static_cast<float>(AudioMixer::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;

// A fixed-seed noise source, so every run sounds (and tests) the same.
struct Noise {
    uint32_t state = 0x9E3779B9u;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1.0f;
    }
};

std::vector<float> Samples(float seconds) {
    return std::vector<float>(static_cast<std::size_t>(seconds * kRate), 0.0f);
}

// A low idle: a saw at 55 Hz with its octave and a rough edge. Whole cycles in one second, so it
// loops without a click.
std::vector<float> Engine() {
    auto s = Samples(1.0f);
    Noise n;
    float smooth = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float saw = 2.0f * std::fmod(55.0f * t, 1.0f) - 1.0f;
        const float octave = std::sin(kTwoPi * 110.0f * t);
        const float rumble = std::sin(kTwoPi * 27.0f * t);
        smooth += 0.05f * (n.Next() - smooth);
        s[i] = 0.22f * saw + 0.12f * octave + 0.1f * rumble + 0.15f * smooth;
    }
    return s;
}

// Noise through a one-pole low-pass, fading exponentially; `thud` adds a falling low tone.
std::vector<float> Burst(float seconds, float cutoff, float decay, float thud, float gain) {
    auto s = Samples(seconds);
    Noise n;
    float low = 0;
    const float k = 1.0f - std::exp(-kTwoPi * cutoff / kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        low += k * (n.Next() - low);
        const float env = std::exp(-decay * t);
        const float tone = thud > 0 ? std::sin(kTwoPi * thud * t * (1.0f - 0.4f * t)) : 0.0f;
        // Short fade-in and fade-out: no click at either end.
        const float edge = std::min({1.0f, t / 0.003f, (seconds - t) / 0.01f});
        s[i] = gain * edge * env * (0.8f * low * 3.0f + 0.5f * tone);
    }
    return s;
}

// Tones one after the other, each with a plucked envelope.
std::vector<float> Notes(std::initializer_list<float> hz, float noteSeconds, float gain, bool square) {
    auto s = Samples(noteSeconds * static_cast<float>(hz.size()) + 0.15f);
    std::size_t k = 0;
    for (float f : hz) {
        const std::size_t start = static_cast<std::size_t>(static_cast<float>(k) * noteSeconds * kRate);
        const std::size_t len = s.size() - start;
        for (std::size_t i = 0; i < len; ++i) {
            const float t = static_cast<float>(i) / kRate;
            float w = std::sin(kTwoPi * f * t);
            if (square) w = w >= 0 ? 0.6f : -0.6f;
            const float env = std::exp(-9.0f * t) * std::min(1.0f, t / 0.002f);
            s[start + i] += gain * env * w;
        }
        ++k;
    }
    const std::size_t tail = static_cast<std::size_t>(0.01f * kRate);
    for (std::size_t i = 0; i < tail && i < s.size(); ++i)
        s[s.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(tail);
    return s;
}

// Noise through a band (two one-pole filters) that loops: a tyre's hiss, the wind.
std::vector<float> Hiss(float seconds, float low, float high, float gain, uint32_t seed) {
    auto s = Samples(seconds);
    Noise n;
    n.state = seed;
    float a = 0, b = 0;
    const float ka = 1.0f - std::exp(-kTwoPi * high / kRate), kb = 1.0f - std::exp(-kTwoPi * low / kRate);
    for (std::size_t i = 0; i < s.size(); ++i) {
        a += ka * (n.Next() - a);
        b += kb * (a - b);
        s[i] = gain * 4.0f * (a - b);
    }
    // The ends crossfaded, so the loop has no seam.
    const std::size_t fade = static_cast<std::size_t>(0.05f * kRate);
    for (std::size_t i = 0; i < fade; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(fade);
        s[i] = s[i] * t + s[s.size() - fade + i] * (1 - t);
    }
    s.resize(s.size() - fade);
    return s;
}

// The menu's loop: eight bars of four beats at 120 a minute (16 s), a bass on each beat and a
// plucked arpeggio of the bar's chord in eighths, over Am - F - C - G twice. Every note has died
// away by the bar's end, so the loop joins without a click.
std::vector<float> Music() {
    constexpr float kBeat = 0.5f;
    auto s = Samples(8 * 4 * kBeat);
    const float chords[4][3] = {{220.0f, 261.63f, 329.63f},  // A minor
                                {174.61f, 220.0f, 261.63f},  // F
                                {261.63f, 329.63f, 392.0f},  // C
                                {196.0f, 246.94f, 293.66f}}; // G
    auto note = [&](float start, float hz, float length, float gain, float decay) {
        const auto first = static_cast<std::size_t>(start * kRate);
        const auto count = static_cast<std::size_t>(length * kRate);
        for (std::size_t i = 0; i < count && first + i < s.size(); ++i) {
            const float t = static_cast<float>(i) / kRate;
            const float env =
                std::exp(-decay * t) * std::min(1.0f, t / 0.004f) * std::min(1.0f, (length - t) / 0.02f);
            s[first + i] += gain * env * (std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t));
        }
    };
    for (int bar = 0; bar < 8; ++bar) {
        const float* chord = chords[bar % 4];
        const float at = static_cast<float>(bar) * 4 * kBeat;
        for (int beat = 0; beat < 4; ++beat)
            note(at + static_cast<float>(beat) * kBeat, chord[0] / 2, kBeat, 0.28f, 3.0f);
        for (int e = 0; e < 8; ++e) {
            const int pick[8] = {0, 1, 2, 1, 0, 2, 1, 2};
            note(at + static_cast<float>(e) * kBeat / 2, chord[pick[e]] * 2, kBeat, 0.12f, 7.0f);
        }
    }
    return s;
}

std::vector<float> Click() {
    auto s = Samples(0.05f);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        s[i] = 0.5f * std::exp(-90.0f * t) * std::sin(kTwoPi * 1800.0f * t);
    }
    return s;
}

// A held electronic tone, as a start light's: the note with a little of its octave and twelfth,
// steady while it lasts, with short ramps at both ends (no click).
std::vector<float> Beep(float hz, float seconds, float gain) {
    auto s = Samples(seconds);
    for (std::size_t i = 0; i < s.size(); ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float edge = std::min({1.0f, t / 0.004f, (seconds - t) / 0.03f});
        const float w = std::sin(kTwoPi * hz * t) + 0.3f * std::sin(kTwoPi * 2 * hz * t) +
                        0.12f * std::sin(kTwoPi * 3 * hz * t);
        s[i] = gain * edge * w;
    }
    return s;
}

bool ContainsNoCase(std::string_view text, std::string_view word) {
    auto lower = [](char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); };
    return std::search(text.begin(), text.end(), word.begin(), word.end(),
                       [&](char a, char b) { return lower(a) == lower(b); }) != text.end();
}

} // namespace

float AudioClipData::seconds() const {
    return static_cast<float>(samples.size()) / kRate;
}

AudioMixer::AudioMixer() {
    clips_.push_back({"engine", Engine()});
    clips_.push_back({"crash", Burst(0.8f, 1800.0f, 5.0f, 70.0f, 0.7f)});
    clips_.push_back({"explosion", Burst(1.6f, 500.0f, 2.6f, 45.0f, 0.9f)});
    clips_.push_back({"coin", Notes({988.0f, 1319.0f}, 0.07f, 0.35f, true)});
    clips_.push_back({"checkpoint", Notes({523.25f, 659.25f, 783.99f}, 0.12f, 0.45f, false)});
    clips_.push_back({"click", Click()});
    clips_.push_back({"skid", Hiss(1.0f, 900.0f, 4000.0f, 0.5f, 0x1234567u)});
    clips_.push_back({"land", Burst(0.35f, 400.0f, 12.0f, 60.0f, 0.8f)});
    clips_.push_back({"splash", Burst(1.1f, 3000.0f, 3.0f, 0.0f, 0.7f)});
    clips_.push_back({"wind", Hiss(2.0f, 80.0f, 700.0f, 0.4f, 0x7654321u)});
    clips_.push_back({"music", Music()});
    // The countdown's last seconds, and the start of a ride.
    clips_.push_back({"beep", Beep(880.0f, 0.14f, 0.45f)});
    clips_.push_back({"beep_go", Beep(1320.0f, 0.45f, 0.5f)});
    for (AudioClipData& c : clips_) {
        // Noise peaks are hard to foresee: no clip may pass 0.9 on its own.
        float peak = 0;
        for (float x : c.samples)
            peak = std::max(peak, std::abs(x));
        if (peak > 0.9f)
            for (float& x : c.samples)
                x *= 0.9f / peak;
        AudioClips::SetLength(c.name, c.seconds());
    }
}

const AudioClipData* AudioMixer::FindClip(std::string_view name) const {
    if (name.empty()) return nullptr;
    for (const AudioClipData& c : clips_)
        if (c.name == name) return &c;
    for (const AudioClipData& c : clips_)
        if (ContainsNoCase(name, c.name)) return &c;
    // A few other words the scenes use for the same sounds.
    struct Alias {
        std::string_view word, clip;
    };
    static constexpr Alias kAliases[] = {{"motor", "engine"},    {"bomb", "explosion"},
                                         {"blast", "explosion"}, {"hit", "crash"},
                                         {"button", "click"},    {"finish", "checkpoint"}};
    for (const Alias& a : kAliases)
        if (ContainsNoCase(name, a.word)) return FindClip(a.clip);
    return nullptr;
}

void AudioMixer::Sync() {
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_)
        v.seen = false;
    for (const AudioSource* s : AudioSource::playingSources()) {
        const AudioClipData* clip = FindClip(s->clip);
        if (!clip) continue;
        auto it = std::find_if(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.source == s; });
        const float now = s->time();
        // Play while playing starts over: the source's clock went back since the last sync, or it
        // lags the voice by more than the device's buffering can explain.
        const bool restarted = it != voices_.end() && (now + 1e-3f < it->lastSourceTime ||
                                                       it->position / kRate > static_cast<double>(now) + 0.1);
        if (it == voices_.end() || it->clip != clip || restarted) {
            // New, changed or restarted: take the source's place.
            if (it == voices_.end()) it = voices_.insert(voices_.end(), Voice{});
            it->source = s;
            it->clip = clip;
            it->position = static_cast<double>(now) * kRate;
            it->done = false;
        }
        it->lastSourceTime = now;
        // The game falls silent while a full-screen ad covers it (its clock stands still too).
        it->gain = Time::held ? 0.0f : AudioListener::Audible(s->volume);
        it->pitch = std::clamp(s->pitch, 0.0f, 8.0f);
        it->loop = s->loop;
        it->seen = true;
    }
    std::erase_if(voices_, [](const Voice& v) { return !v.seen; });
}

void AudioMixer::Mix(float* out, int frames) {
    std::fill(out, out + static_cast<std::ptrdiff_t>(frames) * 2, 0.0f);
    std::lock_guard lock(mutex_);
    for (Voice& v : voices_) {
        if (v.done) continue;
        const std::vector<float>& s = v.clip->samples;
        const double length = static_cast<double>(s.size());
        if (length == 0) continue;
        for (int i = 0; i < frames; ++i) {
            if (v.position >= length) {
                if (!v.loop) {
                    v.done = true;
                    break;
                }
                v.position = std::fmod(v.position, length);
            }
            // Between two samples, so a changed pitch does not grate.
            const auto at = static_cast<std::size_t>(v.position);
            const float frac = static_cast<float>(v.position - static_cast<double>(at));
            const float next = at + 1 < s.size() ? s[at + 1] : (v.loop ? s[0] : 0.0f);
            const float x = v.gain * (s[at] + (next - s[at]) * frac);
            out[2 * i] += x;
            out[2 * i + 1] += x;
            v.position += static_cast<double>(v.pitch);
        }
    }
    // Several loud clips at once would wrap in the device's integer format: clamp instead.
    for (int i = 0; i < frames * 2; ++i)
        out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

std::size_t AudioMixer::voiceCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<std::size_t>(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return !v.done && v.gain > 0; }));
}

} // namespace rb::desktop
