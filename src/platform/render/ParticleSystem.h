#pragma once
// Small particle effects (explosion, splash, confetti, fire, smoke): a fixed pool of particles
// simulated on the CPU in scaled time, so a paused game freezes them. Hosts draw each live
// particle as a small mesh of its colour and size, or as a soft round sprite facing the camera
// (glowing for fire, see-through for smoke and spray). Data and behaviour only, like MeshRenderer.
//
// A preset fills in the look of a common effect when the component awakes; a scene can still set
// any field after it (fields set in the scene file are applied before Awake, so a preset other
// than Custom overrides them — use Custom to shape an effect by hand).
//
// Performance: the pool is sized once (maxParticles); emitting and simulating allocate nothing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/Math.h"

namespace rb {

enum class ParticlePreset { Custom, Explosion, Splash, Confetti, Fire, Smoke };

// How a host draws the particles: as lit meshes, or as camera-facing sprites that add their light
// to what lies behind (flames, sparks) or cover it by their alpha (smoke, dust, spray).
enum class ParticleBlend { Mesh, Additive, Alpha };

struct Particle {
    Vector3 position; // world space, metres
    Vector3 velocity; // metres per second
    Color color;
    float size = 0;     // metres
    float age = 0;      // seconds since emitted
    float lifetime = 0; // seconds it lives
    float spin = 0;     // radians: the sprite's turn when emitted, so no two puffs look alike
};

class ParticleSystem : public Component {
public:
    ParticlePreset preset = ParticlePreset::Custom;
    bool playOnAwake = true;
    // Keeps emitting at emissionRate until stopped; otherwise stops after `duration` seconds.
    bool loop = false;
    float duration = 1.0f;
    float emissionRate = 0.0f; // particles per second while playing
    int burstCount = 30;       // particles emitted at once when it starts playing
    int maxParticles = 200;
    float startLifetime = 1.0f; // seconds; each particle varies by ±25 %
    float startSpeed = 5.0f;    // metres per second, in a random direction of the emitter's cone
    float startSize = 0.3f;
    float endSize = 0.05f;
    Color startColor = Color::white();
    Color endColor{1, 1, 1, 0};
    // A third colour on the way, reached at `midTime` of a life (0 to 1); 0 goes straight from
    // start to end. Fire: white-yellow, then orange, then dark.
    Color midColor = Color::white();
    float midTime = 0;
    // Multiplies gravity (9.81 m/s² down); negative rises.
    float gravityModifier = 0.0f;
    // 0: all directions; otherwise the half-angle in degrees of a cone around the object's up.
    float coneAngle = 0.0f;
    // Emission sphere radius, metres.
    float radius = 0.1f;
    // Confetti: each particle takes a random hue instead of startColor.
    bool randomHue = false;
    // The mesh each particle is drawn with ("sphere", "box", ...) when blend is Mesh.
    std::string mesh = "sphere";
    ParticleBlend blend = ParticleBlend::Mesh;
    // Sprites: 0 a smooth round dot, 1 a lumpy puff of cloud.
    float noise = 1.0f;
    // Sprites: seconds of motion a sprite streaks over (rain, sparks); 0 keeps them round.
    float stretch = 0.0f;

    void Play();
    void Stop();  // stops emitting; live particles finish their lives
    void Clear(); // removes every particle at once
    bool isPlaying() const { return playing_; }
    int particleCount() const { return static_cast<int>(live_); }
    // The live particles, in no particular order.
    const Particle* particles() const { return pool_.data(); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    // Every enabled system on an active object (hosts draw these).
    static const std::vector<ParticleSystem*>& active() { return active_.items(); }
    void OnDisable() override;
    ~ParticleSystem() override;

private:
    void ApplyPreset();
    void Emit(int count);
    float Random01();

    std::vector<Particle> pool_;
    std::size_t live_ = 0;
    bool playing_ = false;
    float elapsed_ = 0;
    float emitDebt_ = 0;
    uint32_t seed_ = 0x9e3779b9u;
    static inline EnabledList<ParticleSystem> active_;
};

} // namespace rb
