#pragma once
// The particles drawn as sprites: soft round cards facing the camera, or streaks along their
// motion, shaded by a texture made here (a radial falloff, and a lumpy puff of noise). Flames
// and sparks add their light, smoke and spray cover what lies behind by their alpha; both go out
// in one instanced draw, far to near, after the scene's other see-through things.
//
// Performance: the buffers are kept from frame to frame and only grow; a frame allocates nothing
// once the busiest effect has been seen. Needs a current GL context.
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "host/desktop/GlHeaders.h"

namespace rb {
class ParticleSystem;
}

namespace rb::desktop {

class ParticleSprites {
public:
    // Whether the system is drawn here rather than as meshes.
    static bool Drawn(const ParticleSystem& system);

    // Collects the sprites of every active system that the view shows.
    void Gather(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward);

    struct Air {
        glm::vec3 light;                  // what lights smoke and spray (flames glow by themselves)
        glm::vec3 fogColor;               // toward which smoke fades with distance
        float fogStart = 0, fogScale = 0; // metres, 1 / (end - start); 0: no fog
    };
    // Draws what Gather found, blended over the frame with the depth test on and depth writes
    // off; leaves blending on. Returns the number of draw calls made (0 or 1).
    int Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward, const glm::vec3& up,
             const Air& air);

    int count() const { return static_cast<int>(sorted_.size()); }
    void Shutdown();

private:
    struct Sprite {
        float centre[3];
        float size;     // metres across
        float color[4]; // scene colour and alpha
        float axis[3];  // metres the sprite streaks over; zero: round
        float spin;     // radians
        float additive; // 1 for light added, 0 for alpha-covered
        float noise;    // 0 smooth dot to 1 puff
        float pad[2];
    };
    static_assert(sizeof(Sprite) == 16 * sizeof(float));
    bool Link();

    std::vector<Sprite> found_, sorted_;
    std::vector<float> depth_;
    std::vector<uint32_t> order_;
    GLuint program_ = 0, vao_ = 0, buffer_ = 0, texture_ = 0;
    GLsizeiptr capacity_ = 0;
    bool failed_ = false;
    GLint viewProj_ = -1, eye_ = -1, right_ = -1, up_ = -1, forward_ = -1, fog_ = -1, light_ = -1,
          fogColor_ = -1, puff_ = -1;
};

} // namespace rb::desktop
