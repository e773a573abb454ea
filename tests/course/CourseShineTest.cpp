// The lights of a course: a bomb's lamp blinks quicker as the vehicle nears and holds in a pause;
// a coin's glint flashes now and then and goes with the pickup.
#include <gtest/gtest.h>

#include "course/BombLamp.h"
#include "course/CoinShine.h"
#include "course/coinRoutaion.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"
#include "support/World.h"

namespace rb {
namespace {

struct LampRig {
    test::World w;
    GameObject* bomb = nullptr;
    BombLamp* lamp = nullptr;
    MeshRenderer* look = nullptr;

    LampRig() {
        bomb = w.Create("Bomb");
        GameObject* l = w.Create("Lamp", bomb);
        look = l->AddComponent<MeshRenderer>();
        lamp = l->AddComponent<BombLamp>();
    }
    bool Lit() const { return look->material.color.r > 1.0f; }
    // Times the lamp comes on over `seconds` of frames.
    int Blinks(float seconds) {
        int on = 0;
        bool was = Lit();
        for (int i = 0; i < static_cast<int>(seconds / test::World::kDt); ++i) {
            w.Frame();
            if (Lit() && !was) ++on;
            was = Lit();
        }
        return on;
    }
};

TEST(BombLampTest, BlinksQuickerAsTheVehicleCloses) {
    struct Case {
        float metres;    // the vehicle's distance; negative: no vehicle at all
        int least, most; // blinks in 6 s
    };
    // The first blink starts at once, so 6 s hold one more than 6 s over the period.
    const Case cases[] = {
        {-1, 6, 7},     // nobody there: the far rate, 1.1 s a blink
        {100, 6, 7},    // far off: the same
        {25.5f, 9, 11}, // half way: 0.66 s
        {3, 27, 29},    // close: 0.22 s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metres);
        LampRig r;
        if (c.metres >= 0) {
            GameObject* bike = r.w.Create("Bike");
            bike->SetTag("Player");
            bike->transform().SetPosition({0, 0, -c.metres});
        }
        const int blinks = r.Blinks(6.0f);
        EXPECT_GE(blinks, c.least);
        EXPECT_LE(blinks, c.most);
    }
}

TEST(BombLampTest, AVehiclePutDownBesideAFarLampQuickensItSoon) {
    // Looked at seldom while far off; a vehicle moved at once from far to near (a restart at a
    // lamp by the start line) still has the near rate within a quarter second.
    LampRig r;
    GameObject* bike = r.w.Create("Bike");
    bike->SetTag("Player");
    bike->transform().SetPosition({0, 0, -2000});
    r.w.RunFor(1.0f);
    bike->transform().SetPosition({0, 0, -3});
    r.w.RunFor(0.25f);
    const int blinks = r.Blinks(4.4f); // 0.22 s a blink near; 1.1 s far would give 4 or 5
    EXPECT_GE(blinks, 19);
    EXPECT_LE(blinks, 21);
}

TEST(BombLampTest, LitBrighterThanPaintAndHeldInAPause) {
    LampRig r;
    bool sawOn = false, sawOff = false;
    for (int i = 0; i < 90; ++i) {
        r.w.Frame();
        sawOn |= r.Lit();
        sawOff |= r.look->material.color.r < 0.3f;
    }
    EXPECT_TRUE(sawOn);
    EXPECT_TRUE(sawOff);
    const float before = r.lamp->phase;
    const Color colour = r.look->material.color;
    Time::timeScale = 0;
    r.w.Frames(30);
    Time::timeScale = 1;
    EXPECT_EQ(r.lamp->phase, before);
    EXPECT_EQ(r.look->material.color.r, colour.r);
}

TEST(BombLampTest, FindsAVehicleThatComesLater) {
    LampRig r;
    r.w.Frames(10);
    EXPECT_EQ(r.lamp->vehicle.get(), nullptr);
    GameObject* bike = r.w.Create("Bike");
    bike->SetTag("Player");
    bike->transform().SetPosition({0, 0, 2});
    r.w.RunFor(0.6f);
    EXPECT_EQ(r.lamp->vehicle.get(), bike);
    EXPECT_GE(r.Blinks(2.0f), 8) << "the near rate";
    bike->SetActive(false);
    r.w.Frame();
    EXPECT_EQ(r.lamp->vehicle.get(), nullptr) << "a vehicle put away is let go";
}

struct ShineRig {
    test::World w;
    GameObject* coin = nullptr;
    coinRoutaion* pickup = nullptr;
    CoinShine* shine = nullptr;
    GameObject* glint = nullptr;

    ShineRig() {
        coin = w.Create("Coin");
        coin->SetActive(false);
        coin->transform().SetLocalScale({0.9f, 0.9f, 0.18f});
        coin->AddComponent<MeshRenderer>();
        pickup = coin->AddComponent<coinRoutaion>();
        shine = coin->AddComponent<CoinShine>();
        GameObject* sparkle = w.Create("Sparkle", coin);
        sparkle->SetActive(false);
        glint = w.Create("Glint");
        glint->AddComponent<MeshRenderer>()->SetEnabled(false);
        shine->glint = glint;
        coin->SetActive(true);
    }
    bool Glinting() const { return glint->GetComponent<MeshRenderer>()->enabled(); }
};

TEST(CoinShineTest, GlintsNowAndThen) {
    ShineRig c;
    int shown = 0, starts = 0;
    bool was = c.Glinting();
    const int frames = static_cast<int>(4.8f / test::World::kDt);
    for (int i = 0; i < frames; ++i) {
        c.w.Frame();
        shown += c.Glinting();
        starts += c.Glinting() && !was;
        if (c.Glinting()) {
            const Vector3 s = c.glint->transform().localScale();
            EXPECT_GT(s.x, 0.0f);
            EXPECT_LE(s.x, c.shine->size);
            EXPECT_EQ(s.x, s.z) << "round, not squashed like the coin";
        }
        was = c.Glinting();
    }
    EXPECT_EQ(starts, 3) << "once every 1.6 s";
    EXPECT_NEAR(static_cast<float>(shown) / static_cast<float>(frames), 0.28f / 1.6f, 0.03f);
}

TEST(CoinShineTest, APickupPutsTheGlintOutForGood) {
    ShineRig c;
    // Into a glint, then picked up in the middle of it.
    while (!c.Glinting())
        c.w.Frame();
    GameObject* bike = c.w.Create("Bike");
    bike->SetTag("Player");
    c.pickup->OnTriggerEnter(*bike);
    for (int i = 0; i < 200; ++i) {
        c.w.Frame();
        ASSERT_FALSE(c.Glinting());
    }
}

} // namespace
} // namespace rb
