// Particle effects: bursts, emission over time, lifetimes, gravity, and standing still in a pause.
#include <gtest/gtest.h>

#include "platform/core/Time.h"
#include "platform/render/ParticleSystem.h"
#include "support/World.h"

namespace rb::test {
namespace {

TEST(ParticleSystemTest, ABurstLivesItsLifetimeThenIsGone) {
    World w;
    GameObject* o = w.Create("Boom");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->preset = ParticlePreset::Explosion;
    o->SetActive(true); // awakes: the preset applies, then it plays
    EXPECT_TRUE(p->isPlaying());
    EXPECT_EQ(p->particleCount(), 32);
    EXPECT_EQ(ParticleSystem::active().size(), 1u);
    w.RunFor(0.3f);
    EXPECT_FALSE(p->isPlaying()) << "a burst does not loop";
    EXPECT_GT(p->particleCount(), 0);
    // Lifetimes vary by at most a quarter: all are gone after 1.25 × 0.75 s.
    w.RunFor(1.0f);
    EXPECT_EQ(p->particleCount(), 0);
}

TEST(ParticleSystemTest, LoopsEmitAtTheirRateAndFreezeWhenPaused) {
    World w;
    GameObject* o = w.Create("Fire");
    o->SetActive(false); // configured before it awakes, as a scene file would
    auto* p = o->AddComponent<ParticleSystem>();
    p->playOnAwake = false;
    p->loop = true;
    p->burstCount = 0;
    p->emissionRate = 30;
    p->startLifetime = 100;
    p->gravityModifier = 1;
    o->SetActive(true);
    EXPECT_EQ(p->particleCount(), 0);
    p->Play();
    w.RunFor(1.0f);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    const Vector3 before = p->particles()[0].position;
    Time::timeScale = 0;
    w.RunFor(1.0f);
    EXPECT_NEAR(p->particleCount(), 30, 1);
    EXPECT_EQ(p->particles()[0].position, before);
    Time::timeScale = 1;
    w.RunFor(0.5f);
    EXPECT_LT(p->particles()[0].position.y, before.y) << "gravity pulls it down";
    p->Stop();
    const int n = p->particleCount();
    w.RunFor(0.5f);
    EXPECT_EQ(p->particleCount(), n) << "stopped: no new ones, the old ones live on";
    p->Clear();
    EXPECT_EQ(p->particleCount(), 0);
}

// A colour on the way: each particle passes through the middle colour at the middle time of its own
// life, whatever that life's length.
TEST(ParticleSystemTest, ColourRunsThroughItsMiddleAtTheMiddleTime) {
    World w;
    GameObject* o = w.Create("Flame");
    o->SetActive(false);
    auto* p = o->AddComponent<ParticleSystem>();
    p->burstCount = 20;
    p->startLifetime = 1;
    p->startColor = {1, 1, 1, 1};
    p->midColor = {1, 0.5f, 0, 0.8f};
    p->endColor = {0.2f, 0, 0, 0};
    p->midTime = 0.25f;
    o->SetActive(true);
    for (float step : {0.1f, 0.2f, 0.3f, 0.3f}) {
        w.RunFor(step);
        ASSERT_GT(p->particleCount(), 0);
        for (int i = 0; i < p->particleCount(); ++i) {
            const Particle& q = p->particles()[i];
            const float t = q.age / q.lifetime;
            const Color want = t < 0.25f
                                   ? Color{1, 1 - 0.5f * t / 0.25f, 1 - t / 0.25f, 1 - 0.2f * t / 0.25f}
                                   : Color{1 - 0.8f * (t - 0.25f) / 0.75f, 0.5f - 0.5f * (t - 0.25f) / 0.75f,
                                           0, 0.8f - 0.8f * (t - 0.25f) / 0.75f};
            EXPECT_NEAR(q.color.r, want.r, 1e-4f) << "t " << t;
            EXPECT_NEAR(q.color.g, want.g, 1e-4f) << "t " << t;
            EXPECT_NEAR(q.color.b, want.b, 1e-4f) << "t " << t;
            EXPECT_NEAR(q.color.a, want.a, 1e-4f) << "t " << t;
        }
    }
}

} // namespace
} // namespace rb::test
