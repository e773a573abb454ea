/*
 * Turns live particles into one sorted, instanced draw of blended cards. Gather runs first in a
 * frame: it drops what the view cannot show and leaves the rest far to near in sorted_, the only
 * result Draw and count() take from it. Draw, given the same camera, uploads that list and renders
 * it; the first Draw with something to show has Link build the program, texture and vertex layout.
 * Sprite's field order is shared between Gather, Link's attribute offsets and the vertex shader's
 * inputs, so the three must change together.
 */
#include "host/desktop/ParticleSprites.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <string>

#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/GlProgram.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/ParticleSystem.h"

namespace rb::desktop {
namespace {

// A card of four corners made from the vertex number (a strip: -,- +,- -,+ +,+), placed by the
// instance: round ones turned by their spin in the view's plane, streaks laid along their motion
// and turned about it toward the eye.
constexpr const char* kSpriteVs = R"(
layout(location = 0) in vec4 iCentre; // xyz metres; w: metres across
layout(location = 1) in vec4 iColor;
layout(location = 2) in vec4 iAxis;   // xyz: metres of streak; w: spin, radians
layout(location = 3) in vec4 iLook;   // x: 1 adds light, 0 covers by alpha; y: puff (1) or dot (0)
uniform mat4 uViewProj;
uniform vec3 uEye;
uniform vec3 uRight;
uniform vec3 uUp;
uniform vec3 uViewForward;
uniform vec2 uFog; // start metres, 1 / (end - start); 0 when there is no fog
uniform vec3 uLight;
uniform vec3 uFogColor;
const float kNearest = 0.6;
out vec2 vUv;
out vec4 vColor;
out vec2 vLook;
void main() {
    vec2 corner = vec2((gl_VertexID & 1) == 0 ? -0.5 : 0.5, gl_VertexID < 2 ? -0.5 : 0.5);
    float size = iCentre.w;
    float streak = length(iAxis.xyz);
    vec3 right, up;
    if (streak > 1e-4) {
        vec3 along = iAxis.xyz / streak;
        vec3 side = cross(along, iCentre.xyz - uEye);
        float s = length(side);
        right = (s > 1e-5 ? side / s : uRight) * size;
        up = along * (streak + size);
    } else {
        float c = cos(iAxis.w), s = sin(iAxis.w);
        right = (c * uRight + s * uUp) * size;
        up = (c * uUp - s * uRight) * size;
    }
    vec3 w = iCentre.xyz + right * corner.x + up * corner.y;
    float depth = dot(iCentre.xyz - uEye, uViewForward);
    float fog = clamp((depth - uFog.x) * uFog.y, 0.0, 1.0);
    // Thinning as the eye comes into it, rather than a wall of one colour over the screen.
    float near = smoothstep(kNearest, kNearest + size, depth);
    vec3 lit = iLook.x > 0.5 ? iColor.rgb * (1.0 - fog) * near : mix(iColor.rgb * uLight, uFogColor, fog);
    vColor = vec4(lit, iColor.a * (1.0 - fog * iLook.x) * near);
    vUv = corner + 0.5;
    vLook = iLook.xy;
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

// Premultiplied: light added leaves the alpha at 0, so one blend (one, one minus alpha) serves
// both kinds in the same draw.
constexpr const char* kSpriteFs = R"(
in vec2 vUv;
in vec4 vColor;
in vec2 vLook;
uniform sampler2D uPuff; // r: the puff, g: the smooth dot
out vec4 fragColor;
void main() {
    vec2 t = texture(uPuff, vUv).rg;
    float a = clamp(vColor.a * mix(t.g, t.r, vLook.y), 0.0, 1.0);
    // The card's corners and thin rim add nothing: left unblended.
    if (a < 0.01) discard;
    fragColor = vec4(vColor.rgb * a, a * (1.0 - vLook.x));
}
)";

// Side of the square sprite texture, in texels. The noise coordinates are divided by it, so
// another size keeps the same shapes at a finer or coarser grain.
constexpr int kTextureSize = 64;

// Repeatable value noise over a 64-texel square, in [0, 1].
float Lattice(int x, int y) {
    // Unsigned arithmetic, so the products wrap instead of overflowing, and a negative coordinate
    // still hashes to a fixed value.
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

// Blends the four lattice values round the point. The smoothstep weights flatten out at whole
// coordinates, so no creases show along cell borders: a fraction of 0.25 weighs 0.156, 0.5 weighs
// 0.5.
float ValueNoise(float x, float y) {
    const int ix = static_cast<int>(std::floor(x)), iy = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(ix), fy = y - static_cast<float>(iy);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = Lattice(ix, iy), b = Lattice(ix + 1, iy), c = Lattice(ix, iy + 1),
                d = Lattice(ix + 1, iy + 1);
    return a + (b - a) * sx + (c - a) * sy + (a - b - c + d) * sx * sy;
}

// The puff in red (a lumpy cloud whose edge wanders with the noise, denser in its lumps) and a
// smooth round dot in green; both fall to nothing before the card's edge.
std::vector<uint8_t> MakePuffTexels() {
    // Starts at 255 so that blue and alpha, which the loop never writes, are defined; the shader
    // reads red and green alone.
    std::vector<uint8_t> texels(static_cast<std::size_t>(kTextureSize * kTextureSize) * 4, 255);
    for (int y = 0; y < kTextureSize; ++y)
        for (int x = 0; x < kTextureSize; ++x) {
            // Texel centres mapped to the card's -1..1 square, symmetric about its middle: column
            // 0 gives -0.984 and column 63 gives 0.984.
            const float u = (static_cast<float>(x) + 0.5f) / kTextureSize * 2 - 1,
                        v = (static_cast<float>(y) + 0.5f) / kTextureSize * 2 - 1;
            const float r = std::sqrt(u * u + v * v);
            float n = 0, weight = 0, scale = 4;
            // Four octaves, of amplitude 1, 0.5, 0.25 and 0.125 at scales 4 to 32. The shift by 17
            // * amplitude has each octave read a different stretch of the lattice, and dividing by
            // the summed weight (1.875) brings n back into [0, 1].
            for (float amplitude = 1; amplitude > 0.1f; amplitude *= 0.5f, scale *= 2) {
                n += amplitude * ValueNoise(static_cast<float>(x) / kTextureSize * scale + 17 * amplitude,
                                            static_cast<float>(y) / kTextureSize * scale);
                weight += amplitude;
            }
            n /= weight;
            // The noise moves the rim in or out. At n = 0.5 the puff is full out to r = 0.4 and
            // gone at r = 1; at n = 0.7 both move in by 0.1.
            const float edge = std::clamp((1.0f - (r + (n - 0.5f) * 0.5f)) / 0.6f, 0.0f, 1.0f);
            const float puff = edge * edge * (3 - 2 * edge) * (0.55f + 0.6f * n);
            // Floored before squaring: in the corners r passes 1, and a negative d would square
            // into a bright spot there.
            const float d = std::max(0.0f, 1 - r * r);
            const float dot = d * d;
            uint8_t* t =
                &texels[(static_cast<std::size_t>(y) * kTextureSize + static_cast<std::size_t>(x)) * 4];
            // The density factor reaches 1.15 at n = 1, so without the clamp the densest lumps
            // would wrap round in the byte.
            t[0] = static_cast<uint8_t>(std::lround(std::clamp(puff, 0.0f, 1.0f) * 255));
            t[1] = static_cast<uint8_t>(std::lround(dot * 255));
        }
    return texels;
}

} // namespace

// SceneRenderer's gathering asks this same question and skips the systems it holds for, so a
// system's particles are drawn one way and not twice.
bool ParticleSprites::Drawn(const ParticleSystem& system) {
    return system.blend != ParticleBlend::Mesh;
}

void ParticleSprites::Gather(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward) {
    found_.clear();
    depth_.clear();
    // The matrix's rows, picked across glm's columns; sums and differences of rows give the clip
    // planes.
    const glm::vec4 r0{viewProj[0][0], viewProj[1][0], viewProj[2][0], viewProj[3][0]},
        r1{viewProj[0][1], viewProj[1][1], viewProj[2][1], viewProj[3][1]},
        r3{viewProj[0][3], viewProj[1][3], viewProj[2][3], viewProj[3][3]};
    // The view's side planes and its near one (nothing is as far as the far clip), unnormalised:
    // a sprite is left out only when wholly outside by its size, measured along each plane's scale.
    // The near one stands where the sprites have thinned to nothing (kNearest in the shader): a
    // sprite over the eye would cover the screen for nothing, and the software renderer pays for
    // every pixel it blends.
    std::array<glm::vec4, 5> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1,
                                    glm::vec4{forward, -glm::dot(forward, eye) - 0.6f}};
    // Lengths of the plane normals. Scaling the reach by them below does the work of normalising
    // the planes.
    std::array<float, 5> scales{};
    for (std::size_t i = 0; i < planes.size(); ++i)
        scales[i] = std::max(glm::length(glm::vec3(planes[i])), 1e-12f);
    for (const ParticleSystem* ps : ParticleSystem::active()) {
        if (!Drawn(*ps) || ps->particleCount() == 0) continue;
        const float additive = ps->blend == ParticleBlend::Additive ? 1.0f : 0.0f;
        // Noise is the shader's mix weight between dot and puff, so it must stay within 0..1; a
        // negative stretch counts as none.
        const float noise = std::clamp(ps->noise, 0.0f, 1.0f), stretch = std::max(ps->stretch, 0.0f);
        const Particle* particles = ps->particles();
        for (int i = 0; i < ps->particleCount(); ++i) {
            const Particle& p = particles[i];
            // The texture and the near fade can only lower alpha, so the shader would discard
            // every pixel of a particle this faint.
            if (p.color.a <= 0.004f || p.size <= 0) continue;
            const glm::vec3 c{p.position.x, p.position.y, p.position.z};
            const glm::vec3 axis = glm::vec3{p.velocity.x, p.velocity.y, p.velocity.z} * stretch;
            // Bounds the card's corners: 0.71 is just over half a unit square's diagonal, plus
            // half the streak. A size of 1 with a streak of 2 gives 1.71, while the corner really
            // lies 1.58 away.
            const float reach = 0.71f * p.size + 0.5f * glm::length(axis);
            // Tested on the centre without the reach, because the shader fades the whole card by
            // its centre's depth.
            bool inside = glm::dot(glm::vec3(planes[4]), c) + planes[4].w > 0; // the centre past the near
            for (std::size_t k = 0; k < 4 && inside; ++k)
                inside = glm::dot(glm::vec3(planes[k]), c) + planes[k].w >= -reach * scales[k];
            if (!inside) continue;
            Sprite& s = found_.emplace_back();
            s.centre[0] = c.x;
            s.centre[1] = c.y;
            s.centre[2] = c.z;
            s.size = p.size;
            s.color[0] = p.color.r;
            s.color[1] = p.color.g;
            s.color[2] = p.color.b;
            s.color[3] = p.color.a;
            s.axis[0] = axis.x;
            s.axis[1] = axis.y;
            s.axis[2] = axis.z;
            // A slow turn over its life, either way: puffs roll as they drift.
            s.spin = p.spin + (p.spin - 3.14159f) * 0.25f * p.age;
            s.additive = additive;
            s.noise = noise;
            s.pad[0] = s.pad[1] = 0;
            // Pushed once for each sprite in found_, so one index serves both arrays in the sort.
            depth_.push_back(glm::dot(c - eye, forward));
        }
    }
    // Far to near, so each alpha-covered sprite blends over those behind it.
    order_.resize(found_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        order_[i] = static_cast<uint32_t>(i);
    // Sorts indices rather than the 64-byte sprites, which are then copied once into place.
    // Sprites at equal depth come out in no fixed order.
    std::sort(order_.begin(), order_.end(), [&](uint32_t a, uint32_t b) { return depth_[a] > depth_[b]; });
    sorted_.resize(found_.size());
    for (std::size_t i = 0; i < order_.size(); ++i)
        sorted_[i] = found_[order_[i]];
}

// Builds the GL objects on first use and returns whether they are ready. A failed link is
// remembered, so it is logged once and not tried again until Shutdown clears the flag.
bool ParticleSprites::Link() {
    if (program_ || failed_) return !failed_;
    std::string why;
    program_ = LinkProgram("#version 330 core\n", kSpriteVs, kSpriteFs, why);
    if (!program_) {
        failed_ = true;
        Debug::LogError("renderer: " + why);
        return false;
    }
    viewProj_ = glGetUniformLocation(program_, "uViewProj");
    eye_ = glGetUniformLocation(program_, "uEye");
    right_ = glGetUniformLocation(program_, "uRight");
    up_ = glGetUniformLocation(program_, "uUp");
    forward_ = glGetUniformLocation(program_, "uViewForward");
    fog_ = glGetUniformLocation(program_, "uFog");
    light_ = glGetUniformLocation(program_, "uLight");
    fogColor_ = glGetUniformLocation(program_, "uFogColor");
    puff_ = glGetUniformLocation(program_, "uPuff");

    const std::vector<uint8_t> texels = MakePuffTexels();
    glGenTextures(1, &texture_);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kTextureSize, kTextureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texels.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // The default minifying filter expects mip levels; this texture has only its base level and
    // would count as incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);

    glGenBuffers(1, &buffer_);
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    // Each attribute pointer records the buffer bound here. Draw later resizes the storage under
    // the same name, so the vertex array stays valid.
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    // Four vec4s at byte offsets 0, 16, 32 and 48: centre with size, colour, axis with spin, then
    // additive and noise with the padding.
    for (GLuint i = 0; i < 4; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribPointer(i, 4, GL_FLOAT, GL_FALSE, sizeof(Sprite),
                              reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
        // Advances once per card; the four corners come from gl_VertexID.
        glVertexAttribDivisor(i, 1);
    }
    glBindVertexArray(0);
    return true;
}

int ParticleSprites::Draw(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward,
                          const glm::vec3& up, const Air& air) {
    // Testing for sprites first means a scene that shows none never links the program.
    if (sorted_.empty() || !Link()) return 0;
    const auto bytes = static_cast<GLsizeiptr>(sorted_.size() * sizeof(Sprite));
    glBindBuffer(GL_ARRAY_BUFFER, buffer_);
    if (bytes > capacity_) {
        // Grows by half again to spare frequent reallocation: 300 sprites need 19200 bytes and get
        // 28800, room for 450. The floor of 16384 bytes holds 256.
        capacity_ = std::max<GLsizeiptr>(bytes + bytes / 2, 16384);
        glBufferData(GL_ARRAY_BUFFER, capacity_, nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sorted_.data());
    // The view's own right and up (left-handed: right is up x forward).
    const glm::vec3 right = glm::normalize(glm::cross(up, forward)), viewUp = glm::cross(forward, right);
    glUseProgram(program_);
    glUniformMatrix4fv(viewProj_, 1, GL_FALSE, glm::value_ptr(viewProj));
    glUniform3fv(eye_, 1, glm::value_ptr(eye));
    glUniform3fv(right_, 1, glm::value_ptr(right));
    glUniform3fv(up_, 1, glm::value_ptr(viewUp));
    glUniform3fv(forward_, 1, glm::value_ptr(forward));
    glUniform2f(fog_, air.fogStart, air.fogScale);
    glUniform3fv(light_, 1, glm::value_ptr(air.light));
    glUniform3fv(fogColor_, 1, glm::value_ptr(air.fogColor));
    glUniform1i(puff_, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture_);
    glEnable(GL_BLEND);
    // Over a background of 0.4, an additive 0.5 gives 0.9, while a covering 0.5 at alpha 0.5 gives
    // 0.25 + 0.2 = 0.45.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(vao_);
    // Instances blend in the order they lie in the buffer, which is what makes Gather's sort
    // count.
    glDrawArraysInstanced(GL_TRIANGLE_STRIP, 0, 4, static_cast<GLsizei>(sorted_.size()));
    glBindVertexArray(0);
    // Culling and the usual blend function are put back for the caller. Blending stays on and
    // depth writes stay off; SceneRenderer resets both at the end of its frame.
    glEnable(GL_CULL_FACE);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return 1;
}

// Can be called before Link has run or twice over, since zero names are skipped. Needs the GL
// context still current if anything was made.
void ParticleSprites::Shutdown() {
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
    if (buffer_) glDeleteBuffers(1, &buffer_);
    if (texture_) glDeleteTextures(1, &texture_);
    program_ = vao_ = buffer_ = texture_ = 0;
    // Must go to zero with the buffer: a stale capacity would make the next Draw skip allocating
    // and write into a buffer without storage.
    capacity_ = 0;
    failed_ = false;
    found_.clear();
    sorted_.clear();
}

} // namespace rb::desktop
