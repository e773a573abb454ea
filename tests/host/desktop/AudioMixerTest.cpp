// The mix the sound device plays, read straight from the mixer: no device needed.
#include "host/desktop/AudioMixer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "support/World.h"

namespace rb::desktop {
namespace {

// 8192 frames: 0.19 s, most of the coin clip.
float Peak(AudioMixer& m, int frames = 8192) {
    std::vector<float> buffer(static_cast<std::size_t>(frames) * 2, 7.0f);
    m.Mix(buffer.data(), frames);
    float peak = 0;
    for (float x : buffer)
        peak = std::max(peak, std::abs(x));
    return peak;
}

class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        AudioListener::Reset();
        listener = world.Create("Camera")->AddComponent<AudioListener>();
        auto* o = world.Create("Coin");
        source = o->AddComponent<AudioSource>();
        source->clip = "coin";
        source->SetEnabled(false);
        world.Frame();
    }
    ~AudioMixerTest() override { AudioListener::Reset(); }

    AudioMixer mixer; // before the world: clip lengths are registered before any source plays
    test::World world;
    AudioListener* listener = nullptr;
    AudioSource* source = nullptr;
};

TEST_F(AudioMixerTest, EnablingASourcePlaysItAndTheListenerVolumeScalesOrSilencesIt) {
    mixer.Sync();
    EXPECT_EQ(Peak(mixer), 0.0f) << "nothing plays: the buffer is overwritten with silence";

    source->SetEnabled(true); // playOnAwake
    world.Frame();
    mixer.Sync();
    EXPECT_GT(Peak(mixer), 0.05f);

    // From the start again, at full and at half volume.
    source->Play();
    mixer.Sync();
    const float full = Peak(mixer);
    AudioListener::volume = 0.5f;
    source->Play();
    mixer.Sync();
    EXPECT_NEAR(Peak(mixer), full * 0.5f, full * 0.05f);

    AudioListener::volume = 0;
    source->Play();
    mixer.Sync();
    EXPECT_EQ(Peak(mixer), 0.0f);

    // No enabled listener: muted whatever the volume.
    AudioListener::volume = 1;
    listener->SetEnabled(false);
    source->Play();
    mixer.Sync();
    EXPECT_EQ(Peak(mixer), 0.0f);
}

// A full-screen ad over the game (its clock held) silences the game's sounds; they come back with
// the game.
TEST_F(AudioMixerTest, TheGameFallsSilentWhileItsClockIsHeld) {
    source->loop = true;
    source->SetEnabled(true);
    world.Frame();
    Time::held = true;
    mixer.Sync();
    EXPECT_EQ(Peak(mixer), 0.0f);
    Time::held = false;
    mixer.Sync();
    EXPECT_GT(Peak(mixer), 0.05f);
}

TEST_F(AudioMixerTest, AClipEndsWithItsLengthAndALoopGoesOn) {
    source->SetEnabled(true);
    world.Frame();
    mixer.Sync();
    const int coinFrames = static_cast<int>(*AudioClips::Length("coin") * AudioMixer::kSampleRate);
    EXPECT_GT(Peak(mixer, coinFrames), 0.0f);
    EXPECT_EQ(Peak(mixer), 0.0f) << "past its end a clip is silent until played again";

    source->clip = "EngineLoop"; // names that contain a built-in clip's name play it
    source->loop = true;
    source->Play();
    mixer.Sync();
    for (int second = 0; second < 3; ++second)
        EXPECT_GT(Peak(mixer, AudioMixer::kSampleRate), 0.05f);
    source->Stop();
    mixer.Sync();
    EXPECT_EQ(Peak(mixer), 0.0f) << "a stopped source leaves the mix at the next sync";
}

// Pitch is playback speed: at 2 a clip is done in half its length, and the source's clock keeps up
// with its voice (so the mixer never takes the faster voice for a restart).
TEST_F(AudioMixerTest, PitchPlaysAClipFasterAndItsClockKeepsUp) {
    source->pitch = 2.0f;
    source->SetEnabled(true);
    world.Frame();
    mixer.Sync();
    const int coinFrames = static_cast<int>(*AudioClips::Length("coin") * AudioMixer::kSampleRate);
    EXPECT_GT(Peak(mixer, coinFrames / 2 - 64), 0.0f);
    EXPECT_EQ(Peak(mixer, 256), 0.0f) << "done at half its length";

    source->clip = "engine";
    source->loop = true;
    source->Play();
    mixer.Sync();
    for (int i = 0; i < 30; ++i) {
        world.Frame();
        Peak(mixer, static_cast<int>(AudioMixer::kSampleRate * test::World::kDt));
        mixer.Sync();
    }
    EXPECT_NEAR(source->time(), std::fmod(2.0f * 31 * test::World::kDt, *AudioClips::Length("engine")),
                0.05f);
    EXPECT_GT(Peak(mixer, 4096), 0.05f) << "still sounding: not restarted nor lost";
}

TEST(AudioClipsMade, EveryBuiltInClipIsRegisteredWithItsLengthAndStaysInRange) {
    AudioMixer mixer;
    for (const char* name :
         {"engine", "crash", "explosion", "coin", "checkpoint", "click", "beep", "beep_go"}) {
        SCOPED_TRACE(name);
        const AudioClipData* c = mixer.FindClip(name);
        ASSERT_NE(c, nullptr);
        ASSERT_TRUE(AudioClips::Length(name).has_value());
        EXPECT_FLOAT_EQ(*AudioClips::Length(name), c->seconds());
        float peak = 0;
        for (float x : c->samples)
            peak = std::max(peak, std::abs(x));
        EXPECT_GT(peak, 0.05f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(mixer.FindClip("no such sound"), nullptr);
    EXPECT_EQ(mixer.FindClip("BombBlast"), mixer.FindClip("explosion"));
}

} // namespace
} // namespace rb::desktop
