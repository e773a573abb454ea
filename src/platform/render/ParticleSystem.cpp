#include "platform/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {
namespace {

Color Hue(float h) {
    // Fully saturated colour of hue h in [0, 1).
    const float r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    return {Mathf::Clamp01(r), Mathf::Clamp01(g), Mathf::Clamp01(b), 1};
}

Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

} // namespace

ParticleSystem::~ParticleSystem() {
    active_.Remove(this);
}

namespace {
// The look of each preset, in the order of ParticlePreset (Custom has none).
struct Look {
    bool loop;
    float duration, emissionRate;
    int burstCount;
    float startLifetime, startSpeed, startSize, endSize, gravityModifier, coneAngle, radius;
    Color startColor, midColor, endColor;
    float midTime;
    bool randomHue;
    const char* mesh;
    ParticleBlend blend;
    float noise;
};
// One preset a row, read across: loop, duration, rate, burst, lifetime, speed, sizes, gravity,
// cone, radius; start, middle and end colours, the middle's time; hues, mesh, blend, noise.
// clang-format off
constexpr Look kLooks[] = {
    // Explosion: a fireball of glowing puffs, white-hot to orange to a dull red as it swells and
    // cools (the soot is a smoke of its own). Few and large: the software renderer pays for each
    // pixel every puff covers.
    {false, 0.2f, 0, 32, 0.75f, 5, 1.0f, 2.5f, -0.1f, 0, 0.4f,
     {2.0f, 1.6f, 0.8f, 0.9f}, {1.7f, 0.65f, 0.18f, 0.7f}, {0.45f, 0.1f, 0.04f, 0}, 0.25f,
     false, "sphere", ParticleBlend::Additive, 1},
    // Splash: white water thrown up in a cone, falling back; a little brighter than the sun
    // lights it, as spray in the light is, and thin enough to see the rider through.
    {false, 0.3f, 0, 70, 1.1f, 7.5f, 0.3f, 0.55f, 1.0f, 28, 0.5f,
     {1.2f, 1.25f, 1.3f, 0.7f}, {1.1f, 1.15f, 1.2f, 0.45f}, {1.0f, 1.1f, 1.2f, 0}, 0.4f,
     false, "sphere", ParticleBlend::Alpha, 0.6f},
    // Confetti: coloured flakes that drift down slowly.
    {false, 0.5f, 0, 80, 2.5f, 8, 0.15f, 0.15f, 0.35f, 40, 0.2f,
     {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 0}, 0,
     true, "box", ParticleBlend::Mesh, 0},
    // Fire: a steady stream of flames rising, yellow at the root, orange, then dark red.
    {true, 1, 40, 0, 0.7f, 1.5f, 0.6f, 0.15f, -0.3f, 15, 0.25f,
     {1.8f, 1.4f, 0.5f, 1}, {1.6f, 0.55f, 0.12f, 0.8f}, {0.4f, 0.06f, 0.03f, 0}, 0.35f,
     false, "sphere", ParticleBlend::Additive, 1},
    // Smoke: slow grey puffs that thicken as they leave the flame, grow and thin as they rise.
    {true, 1, 12, 0, 2.0f, 0.8f, 0.5f, 1.6f, -0.1f, 20, 0.2f,
     {0.3f, 0.3f, 0.3f, 0}, {0.35f, 0.35f, 0.36f, 0.6f}, {0.6f, 0.6f, 0.62f, 0}, 0.2f,
     false, "sphere", ParticleBlend::Alpha, 1},
};
// clang-format on
} // namespace

void ParticleSystem::ApplyPreset() {
    if (preset == ParticlePreset::Custom) return;
    const Look& l = kLooks[static_cast<int>(preset) - 1];
    loop = l.loop;
    duration = l.duration;
    emissionRate = l.emissionRate;
    burstCount = l.burstCount;
    startLifetime = l.startLifetime;
    startSpeed = l.startSpeed;
    startSize = l.startSize;
    endSize = l.endSize;
    gravityModifier = l.gravityModifier;
    coneAngle = l.coneAngle;
    radius = l.radius;
    startColor = l.startColor;
    midColor = l.midColor;
    endColor = l.endColor;
    midTime = l.midTime;
    randomHue = l.randomHue;
    mesh = l.mesh;
    blend = l.blend;
    noise = l.noise;
}

void ParticleSystem::Awake() {
    ApplyPreset();
    pool_.assign(static_cast<std::size_t>(std::max(maxParticles, 1)), Particle{});
    seed_ ^= slot() * 0x85ebca6bu;
}

void ParticleSystem::OnEnable() {
    active_.Add(this);
    if (playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    active_.Remove(this);
    playing_ = false;
}

void ParticleSystem::Play() {
    playing_ = true;
    elapsed_ = 0;
    emitDebt_ = 0;
    Emit(burstCount);
}

void ParticleSystem::Stop() {
    playing_ = false;
}
void ParticleSystem::Clear() {
    live_ = 0;
}

float ParticleSystem::Random01() {
    // xorshift32: cheap and repeatable, so effects look the same run after run.
    seed_ ^= seed_ << 13;
    seed_ ^= seed_ >> 17;
    seed_ ^= seed_ << 5;
    return static_cast<float>(seed_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Emit(int count) {
    // Most frames of a steady stream emit none: no reason to ask where the emitter is.
    if (count <= 0 || live_ >= pool_.size()) return;
    const Vector3 origin = transform().position();
    const Quaternion turn = transform().rotation();
    for (int i = 0; i < count && live_ < pool_.size(); ++i) {
        // A direction: uniform on the sphere, or within the cone around the emitter's up.
        const float cosLimit =
            coneAngle > 0 ? std::cos(Mathf::Deg2Rad * Mathf::Clamp(coneAngle, 0.0f, 180.0f)) : -1.0f;
        const float cz = 1 - Random01() * (1 - cosLimit);
        const float phi = 2 * Mathf::PI * Random01();
        const float sz = std::sqrt(std::max(0.0f, 1 - cz * cz));
        const Vector3 local{sz * std::cos(phi), cz, sz * std::sin(phi)};
        const Vector3 dir = turn * local;
        Particle& p = pool_[live_++];
        p.position = origin + dir * (radius * Random01());
        p.velocity = dir * (startSpeed * (0.6f + 0.8f * Random01()));
        p.lifetime = std::max(0.05f, startLifetime * (0.75f + 0.5f * Random01()));
        p.age = 0;
        p.size = startSize;
        p.color = randomHue ? Hue(Random01()) : startColor;
        p.spin = 2 * Mathf::PI * Random01();
    }
}

void ParticleSystem::Update() {
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    if (playing_) {
        elapsed_ += dt;
        if (emissionRate > 0) {
            emitDebt_ += emissionRate * dt;
            const int n = static_cast<int>(emitDebt_);
            emitDebt_ -= static_cast<float>(n);
            Emit(n);
        }
        if (!loop && elapsed_ >= duration) playing_ = false;
    }
    if (live_ == 0) return;
    // The look read once: the particles' writes could otherwise be the fields' for all the compiler
    // knows, and each would be read again per particle.
    const Vector3 gravity{0, -9.81f * gravityModifier, 0};
    const float size0 = startSize, sizeSpan = endSize - startSize;
    const Color from0 = startColor, mid0 = midColor, to0 = endColor;
    const float midT = Mathf::Clamp(midTime, 0.0f, 0.999f);
    const float toMid = midT > 0 ? 1 / midT : 0, fromMid = 1 / (1 - midT);
    const bool hues = randomHue;
    Particle* const pool = pool_.data();
    std::size_t live = live_;
    for (std::size_t i = 0; i < live;) {
        Particle& p = pool[i];
        p.age += dt;
        if (p.age >= p.lifetime) {
            p = pool[--live]; // swap-remove: order does not matter
            continue;
        }
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.age / p.lifetime;
        p.size = size0 + sizeSpan * t;
        if (hues) {
            p.color.a = from0.a + (to0.a - from0.a) * t;
        } else if (t < midT) {
            p.color = Mix(from0, mid0, t * toMid);
        } else {
            p.color = Mix(midT > 0 ? mid0 : from0, to0, (t - midT) * fromMid);
        }
        ++i;
    }
    live_ = live;
}

} // namespace rb
