// Sound sources keep time without a device: play on enable, restart, stop at the clip's end,
// and a log of what started with the listener volume of that moment.
#include "platform/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "platform/audio/AudioClips.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioLog.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Plays short sounds in a small test world and checks playback state and the log entry made at
// each start. Clip lengths, the log and the listener settings are static, so the fixture clears
// them before and after a test to keep one test's sounds out of the next. A source is configured
// while its object is inactive, then activated, then moved forward by running frames of 1/60 s.
// The camera made in the constructor carries the one listener, which decides whether a start
// counts as heard.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() {
        AudioLog::Clear();
        AudioClips::Clear();
        AudioListener::Reset();
        world.Create("Camera")->AddComponent<AudioListener>();
    }
    ~AudioSourceTest() override {
        AudioLog::Clear();
        AudioClips::Clear();
        AudioListener::Reset();
    }
    // A source on a new object, configured before its object is activated.
    AudioSource* MakeSource(const std::string& name, const std::string& clip, bool playOnAwake) {
        auto* o = world.Create(name);
        // Deactivating first matters: on an active object the component would be enabled before
        // clip and playOnAwake were set. The object stays inactive on return, so the caller has to
        // activate it before anything can play.
        o->SetActive(false);
        auto* s = o->AddComponent<AudioSource>();
        s->clip = clip;
        s->playOnAwake = playOnAwake;
        return s;
    }

    World world;
};

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisablingStops) {
    auto* engine = MakeSource("Bike", "engine", true);
    auto* horn = MakeSource("Horn", "horn", false);
    EXPECT_FALSE(engine->isPlaying()) << "nothing plays on an inactive object";
    engine->gameObject().SetActive(true);
    horn->gameObject().SetActive(true);
    EXPECT_TRUE(engine->isPlaying());
    EXPECT_FALSE(horn->isPlaying()) << "without playOnAwake enabling does not play";
    ASSERT_EQ(AudioLog::entries().size(), 1u);
    EXPECT_EQ(AudioLog::entries()[0].clip, "engine");
    EXPECT_EQ(AudioLog::entries()[0].source, "Bike");

    engine->SetEnabled(false);
    EXPECT_FALSE(engine->isPlaying());
    engine->SetEnabled(true);
    EXPECT_TRUE(engine->isPlaying()) << "each enable plays again";
    EXPECT_EQ(AudioLog::entries().size(), 2u);
    EXPECT_EQ(AudioSource::playingSources(), (std::vector<AudioSource*>{engine}));
}

TEST_F(AudioSourceTest, PlaybackRunsToTheClipEndAndPlayRestarts) {
    AudioClips::SetLength("coin", 0.5f);
    AudioClips::SetLength("music", 0.5f);
    auto* coin = MakeSource("Coin", "coin", false);
    auto* music = MakeSource("Music", "music", false);
    auto* unknown = MakeSource("Beep", "beep", false);
    music->loop = true;
    // Each of the three plays is logged once here, which makes three of the four entries counted
    // at the end.
    for (auto* s : {coin, music, unknown}) {
        s->gameObject().SetActive(true);
        s->Play();
    }
    world.Frames(12); // 0.2 s
    EXPECT_NEAR(coin->time(), 0.2f, 1e-4f) << "the frame it started in is not counted";
    coin->Play();
    EXPECT_EQ(coin->time(), 0) << "Play starts over";
    Time::timeScale = 0;
    world.Frames(24); // 0.4 s of real time, paused game
    Time::timeScale = 1;
    EXPECT_NEAR(coin->time(), 0.4f, 1e-4f) << "sound time runs during a pause";
    // Coin is now 36 frames past its restart, 0.6 s against a length of 0.5 s. Music has run 48
    // frames, 0.8 s, so it has wrapped once to about 0.3 s.
    world.Frames(12);
    EXPECT_FALSE(coin->isPlaying()) << "stopped at its length";
    EXPECT_TRUE(music->isPlaying());
    EXPECT_LT(music->time(), 0.5f) << "a loop wraps";
    EXPECT_TRUE(unknown->isPlaying()) << "a clip of unknown length plays for a second";
    // Brings the unknown clip to 61 frames, just over its one second.
    world.Frames(13);
    EXPECT_FALSE(unknown->isPlaying());
    // The fourth entry is coin's restart; the wrapping loop adds none.
    EXPECT_EQ(AudioLog::entries().size(), 4u);
}

TEST_F(AudioSourceTest, LogKeepsTheListenerVolumeOfTheMoment) {
    auto* s = MakeSource("Coin", "coin", false);
    s->gameObject().SetActive(true);
    s->volume = 0.8f;
    s->Play();
    AudioListener::volume = 0; // the sound setting turned off
    s->Play();
    AudioListener::volume = 1;
    // The volume is back at 1, so the missing listener is the sole reason the third play goes
    // unheard.
    world.scene().FindPath("/Camera")->GetComponent<AudioListener>()->SetEnabled(false);
    s->Play();

    const auto& log = AudioLog::entries();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_FLOAT_EQ(log[0].listenerVolume, 1);
    EXPECT_FLOAT_EQ(log[0].volume, 0.8f);
    EXPECT_TRUE(log[0].heard);
    EXPECT_FLOAT_EQ(log[1].listenerVolume, 0);
    EXPECT_FALSE(log[1].heard);
    EXPECT_FLOAT_EQ(log[2].listenerVolume, 1);
    EXPECT_FALSE(log[2].heard) << "no enabled listener";
    EXPECT_EQ(AudioListener::enabledCount(), 0);
}

} // namespace
} // namespace rb::test
