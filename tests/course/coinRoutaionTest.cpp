// Coins along a course: the per-frame spin, the one pickup by the player's vehicle, and what a
// pickup leaves alone.
#include <gtest/gtest.h>

#include <string>

#include "course/coinRoutaion.h"
#include "platform/audio/AudioLog.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PrefStore.h"
#include "support/World.h"

namespace rb {
namespace {

// A coin as the courses build it: trigger, renderer, pickup sound (silent until picked up), and
// its glitter (off until then).
struct CoinRig {
    test::World w;
    GameObject* coin = nullptr;
    coinRoutaion* script = nullptr;
    AudioSource* sound = nullptr;
    MeshRenderer* look = nullptr;
    GameObject* sparkle = nullptr;

    CoinRig() {
        coin = w.Create("Coin 7");
        // Kept inactive while it is put together and switched on last, so the script comes alive
        // with the renderer, the sound and the glitter already in place.
        coin->SetActive(false);
        coin->AddComponent<SphereCollider>()->isTrigger = true;
        look = coin->AddComponent<MeshRenderer>();
        look->mesh = "cylinder";
        sound = coin->AddComponent<AudioSource>();
        sound->clip = "coin";
        sound->playOnAwake = false;
        sparkle = w.Create("Sparkle", coin);
        sparkle->SetActive(false);
        sparkle->AddComponent<ParticleSystem>();
        script = coin->AddComponent<coinRoutaion>();
        coin->SetActive(true);
        // The audio log outlives a rig. Clearing it after the coin is switched on lets the tests
        // count only the sounds of a pickup.
        AudioLog::Clear();
    }
    // A bare object with a name and a tag, enough for a direct OnTriggerEnter call. A test that
    // relies on physics must add the body and collider itself.
    GameObject* Body(const char* name, const char* tag) {
        GameObject* o = w.Create(name);
        o->SetTag(tag);
        return o;
    }
    // Log lines since `from`.
    static std::vector<std::string> LinesSince(std::size_t from) {
        std::vector<std::string> out;
        // The debug log is not cleared between tests, so callers note its size beforehand and pass
        // it here. If nothing was logged since, the result is empty.
        for (std::size_t i = from; i < Debug::Lines().size(); ++i)
            out.push_back(Debug::Lines()[i].text);
        return out;
    }
};

// The rig assigns neither reference, so a match shows that the script looked them up itself,
// before any frame has run.
TEST(coinRoutaionTest, FindsItsOwnSoundAndRendererAtCreation) {
    CoinRig c;
    EXPECT_EQ(c.script->hit_sound.get(), c.sound);
    EXPECT_EQ(c.script->Coin.get(), c.look);
    EXPECT_FALSE(c.script->collision);
}

TEST(coinRoutaionTest, SpinsTenDegreesEveryFrameWhateverTheTimeScale) {
    struct Case {
        float timeScale;
        float dt;
        int frames;
        float degrees;
    };
    const Case cases[] = {
        {1.0f, 1 / 60.0f, 6, 60.0f},  // 600°/s at 60 frames per second
        {0.0f, 1 / 60.0f, 6, 60.0f},  // paused: spins on
        {0.3f, 1 / 60.0f, 3, 30.0f},  // slow motion: the same per frame
        {1.0f, 1 / 120.0f, 6, 60.0f}, // twice the frame rate, twice the spin per second
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << k.timeScale << ", dt " << k.dt);
        // A new coin for each case, so the turn starts from zero and does not add to the previous
        // one.
        CoinRig c;
        c.coin->transform().SetEulerAngles({90, 0, 0}); // standing on edge: own y is not world y
        Time::timeScale = k.timeScale;
        c.w.Frames(k.frames, k.dt);
        // Put back before the next case, since the scale is global and this rig does not reset it.
        Time::timeScale = 1.0f;
        // The spin stands on the right of the tilt, which turns the coin about its own axis. The
        // other way round would turn the tilted coin about the world's y, and the comparison would
        // fail.
        const Quaternion expected = Quaternion::Euler(90, 0, 0) * Quaternion::Euler(0, k.degrees, 0);
        EXPECT_LT(Quaternion::Angle(c.coin->transform().rotation(), expected), 0.05f) << "about its own y";
    }
}

TEST(coinRoutaionTest, PlayerPicksItUpOnce) {
    CoinRig c;
    // A known balance, so that a pickup that added to it would be noticed.
    PrefStore::SetInt("coins", 120);
    GameObject* bike = c.Body("Bike", "Player");
    std::size_t seen = Debug::Lines().size();
    c.script->OnTriggerEnter(*bike);
    EXPECT_EQ(CoinRig::LinesSince(seen), (std::vector<std::string>{"We are here", "Coin Coin 7"}));
    EXPECT_TRUE(c.script->collision);
    EXPECT_TRUE(c.sound->isPlaying());
    ASSERT_EQ(AudioLog::entries().size(), 1u);
    EXPECT_EQ(AudioLog::entries()[0].clip, "coin");
    EXPECT_FALSE(c.look->enabled()) << "no longer drawn";
    EXPECT_TRUE(c.sparkle->activeSelf()) << "it glitters away";
    EXPECT_GT(c.sparkle->GetComponent<ParticleSystem>()->particleCount(), 0);
    EXPECT_TRUE(c.coin->activeSelf()) << "the object stays so the sound plays out";

    // Lets the sound move on from 0; a second pickup that restarted it would then show as a
    // smaller time.
    c.w.Frames(10);
    const float played = c.sound->time();
    EXPECT_GT(played, 0.0f);
    seen = Debug::Lines().size();
    // The same body enters again. The first log line still appears, because it is written before
    // the script decides whether to collect, but the second one does not.
    c.script->OnTriggerEnter(*bike);
    EXPECT_EQ(CoinRig::LinesSince(seen), (std::vector<std::string>{"We are here"}));
    EXPECT_EQ(AudioLog::entries().size(), 1u) << "plays nothing the second time";
    // No frame runs between the two readings, so they can be compared exactly.
    EXPECT_EQ(c.sound->time(), played) << "not restarted";
    EXPECT_EQ(PrefStore::GetInt("coins"), 120) << "the stored balance is not touched";
}

TEST(coinRoutaionTest, OtherBodiesLeaveItInPlace) {
    // The last two differ from "Player" only by case and by a trailing space: the tag must match
    // exactly.
    const char* tags[] = {"Barrel", "Untagged", "player", "Player "};
    for (const char* tag : tags) {
        SCOPED_TRACE(tag);
        CoinRig c;
        const std::size_t seen = Debug::Lines().size();
        c.script->OnTriggerEnter(*c.Body("Hammer", tag));
        // The entry is logged for other bodies too; only the line with the coin's name is missing.
        EXPECT_EQ(CoinRig::LinesSince(seen), (std::vector<std::string>{"We are here"}));
        EXPECT_FALSE(c.script->collision);
        EXPECT_TRUE(c.look->enabled());
        EXPECT_TRUE(AudioLog::entries().empty());
    }
}

// Here the physics step delivers the contact, unlike the direct calls above, so this also covers
// the trigger collider and the tag working together.
TEST(coinRoutaionTest, APlayerBodyFallingThroughTheTriggerCollectsIt) {
    CoinRig c;
    c.coin->transform().SetPosition({0, 2, 0});
    GameObject* ball = c.Body("Bike", "Player");
    // Starts 3 units straight above the coin. Ending below 1 means that it passed the coin at 2
    // without being stopped, as a solid collider would have done.
    ball->transform().SetPosition({0, 5, 0});
    ball->AddComponent<Rigidbody>();
    ball->AddComponent<SphereCollider>();
    c.w.RunFor(1.5f);
    EXPECT_LT(ball->transform().position().y, 1.0f) << "it fell through";
    EXPECT_TRUE(c.script->collision);
    EXPECT_FALSE(c.look->enabled());
    // One sound for the whole passage through the trigger.
    EXPECT_EQ(AudioLog::entries().size(), 1u);
}

} // namespace
} // namespace rb
