// The Water countdown's sound: a start tone when the countdown switches on, a beep at each of the
// last five whole seconds on the display, none for time a pickup adds or while the game is paused.
#include <gtest/gtest.h>

#include <string>

#include "level/CountdownBeeps.h"
#include "level/LevelScene.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "state/Keys.h"

namespace rb::test {
namespace {

class CountdownBeepsTest : public ::testing::Test {
protected:
    LevelScene l{Mode::Water};

    void SetUp() override {
        PrefStore::SetInt(keys::clevel, 0); // 30 s
        l.Load();
        auto* beeps = l.vehicle->AddComponent<CountdownBeeps>();
        beeps->tick = Source("Tick", "beep");
        beeps->go = Source("Go", "beep_go");
        AudioLog::Clear();
        l.Start(); // the controller opens the level and switches the countdown on
        l.w.Frame();
    }
    AudioSource* Source(const std::string& name, const char* clip) {
        auto* s = l.w.Create(name, l.vehicle)->AddComponent<AudioSource>();
        s->playOnAwake = false;
        s->clip = clip;
        return s;
    }
    static int Played(const char* clip) {
        int n = 0;
        for (const AudioLogEntry& e : AudioLog::entries())
            n += e.clip == clip;
        return n;
    }
    // Runs until the countdown shows `seconds` left.
    void RunTo(float seconds) {
        while (Timer1::levelTimer > seconds && l.countdown->enabled())
            l.w.Frame();
    }
};

TEST_F(CountdownBeepsTest, StartsWithAToneAndBeepsTheLastFiveSeconds) {
    EXPECT_EQ(Played("beep_go"), 1);
    RunTo(6.05f);
    EXPECT_EQ(Played("beep"), 0) << "00:06 and above are quiet";
    const struct {
        float left;
        int beeps;
    } steps[] = {{5.5f, 1}, {4.5f, 2}, {3.5f, 3}, {2.5f, 4}, {1.5f, 5}, {0.5f, 5}};
    for (const auto& s : steps) {
        RunTo(s.left);
        EXPECT_EQ(Played("beep"), s.beeps) << s.left << " s left";
    }
    RunTo(-1);
    l.w.RunFor(1.0f);
    EXPECT_EQ(Played("beep"), 5) << "00:00 is the time-out's, not a beep";
    EXPECT_EQ(Played("beep_go"), 1);
}

TEST_F(CountdownBeepsTest, AddedTimeAndAPauseDoNotBeep) {
    RunTo(3.5f);
    ASSERT_EQ(Played("beep"), 3); // 5, 4, 3
    Timer1::levelTimer += 5.0f;   // a time pickup: 8.5 s
    l.w.Frame();
    EXPECT_EQ(Played("beep"), 3);
    RunTo(5.5f);
    EXPECT_EQ(Played("beep"), 4) << "00:05 again";
    Time::timeScale = 0;
    l.w.RunFor(3.0f);
    EXPECT_EQ(Played("beep"), 4) << "paused";
    Time::timeScale = 1;
    RunTo(0.5f);
    EXPECT_EQ(Played("beep"), 8);
}

} // namespace
} // namespace rb::test
