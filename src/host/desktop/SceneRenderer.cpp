// The desktop's scene renderer (OpenGL 3.3).
//
// Sections:
//   1. Shaders                        the main pass (water included), the sky dome, the shadow map
//   2. Data                           instances, meshes on the GPU, draw groups, culling helpers
//   3. The renderer and its start-up  programs, models, the sky, uniforms
//   4. Meshes and textures            uploads, vertex arrays, textures by name, draw groups
//   5. Gathering                      what the camera sees, by group and level of detail
//   6. Drawing                        the shadow pass, the main pass, the sky, the stats
//   7. SceneRenderer                  the public face over Impl
#include "host/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/GlHeaders.h"
#include "host/desktop/GlProgram.h"
#include "host/desktop/ImageFile.h"
#include "host/desktop/Meshes.h"
#include "host/desktop/Models.h"
#include "host/desktop/ParticleSprites.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Environment.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Sky.h"

namespace rb::desktop {
namespace {

// ---------------------------------------------------------------------------------------------
// 1. Shaders

// The sea's four travelling waves (metres up from the water's height at world x, z = p, and
// their slope), fading out with distance from the eye where the water's rings grow too far apart
// to carry them. Shared by the water and the foam riding on it.
constexpr const char* kWaves = R"(
uniform float uTime; // seconds
uniform vec3 uEye;
float Waves(vec2 p, out vec2 slope) {
    float fade = clamp(1.0 - length(p - uEye.xz) / 140.0, 0.0, 1.0);
    // Direction, wavelength (metres); amplitudes below (metres).
    vec3 dirs[4] = vec3[4](vec3(0.8, 0.6, 9.0), vec3(-0.5, 0.87, 5.3), vec3(0.2, -0.98, 3.1),
                           vec3(-0.9, -0.44, 1.7));
    vec4 amps = vec4(0.18, 0.10, 0.06, 0.03 * fade) * fade;
    float height = 0.0;
    slope = vec2(0.0);
    for (int i = 0; i < 4; ++i) {
        float k = 6.2831853 / dirs[i].z;
        float phase = dot(dirs[i].xy, p) * k + uTime * sqrt(9.81 * k);
        height += amps[i] * sin(phase);
        slope += dirs[i].xy * (amps[i] * k * cos(phase));
    }
    return height;
}
)";

// One source, eight builds. POINT_LIGHTS 0 lights per vertex only (sky, ground and sun: flat faces
// come out the same as per pixel, and the software renderer pays per pixel); POINT_LIGHTS 1 adds
// up to four point lights per pixel, since a lamp's few metres of reach fall between the corners
// of a long road piece. TEXTURED 0 leaves out the texture lookup, which costs the software
// renderer as much as the rest of the pixel's work. SHADOWS 0 leaves out the shadow lookup (per
// pixel where it is in), for what lies wholly beyond the shadow map's reach: the far sea.
constexpr const char* kMainVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
layout(location = 9) in vec4 aColor;
layout(location = 10) in vec2 aSurface; // tint, shine
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
uniform vec3 uSunDir;     // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform vec3 uViewForward;
uniform vec3 uFogColor; // the horizon's
uniform vec2 uFog;      // start metres, 1 / (end - start); 0 when there is no fog
uniform vec3 uZenith;   // what water reflects looking up
uniform float uWaves;   // 1 while drawing the water surface
out vec2 vUv;
out vec3 vFog;     // the fog's share of the colour, added last
out vec4 vBase;    // albedo tint times sky light; alpha
out vec3 vSunlit;  // albedo tint times the sun's light where nothing shades it
#if SHADOWS
out vec3 vShadow;  // shadow map coordinates, 0..1 inside the map; z less the depth bias
#endif
#if POINT_LIGHTS
out vec3 vWorld;
out vec3 vNormal;
out vec3 vTint;
#endif
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of rotation times scale is rotation over scale: divide by the squared
    // column lengths instead of inverting a matrix per vertex.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vec3 n = normalize(mat3(m) * (aNormal / max(s2, vec3(1e-8))));
    // Water: the surface tilts with the waves' slopes.
    float fresnel = 0.0, crest = 0.0;
    if (uWaves > 0.0) {
        vec2 slope;
        float height = Waves(w.xz, slope);
        w.y += height;
        n = normalize(vec3(-slope.x, 1.0, -slope.y));
        float c = max(dot(n, normalize(uEye - w.xyz)), 0.0);
        fresnel = 0.7 * (0.05 + 0.95 * pow(1.0 - c, 5.0));
        // Crests catch more light than troughs, so the waves read from above too.
        crest = height / 0.35;
    }
    float facing = dot(n, uSunDir);
    // A model's chrome keeps its own colour; paint and the plain shapes take the material's.
    vec3 albedo = aColor.rgb * mix(vec3(1.0), iColor.rgb, aSurface.x);
    vBase = vec4(albedo * mix(uGround, uSky, n.y * 0.5 + 0.5), iColor.a);
    // The sun's highlight, per vertex: models are cut finely enough for it to read.
    vec3 h = normalize(normalize(uEye - w.xyz) - uSunDir);
    float highlight = aSurface.y * pow(max(dot(n, h), 0.0), 24.0) * step(0.0, -facing);
    vSunlit = albedo * uSunColor * max(-facing, 0.0) + uSunColor * highlight;
    if (uWaves > 0.0) {
        // The sky it mirrors, and the sun's glitter on the wave faces turned to it.
        vec3 r = reflect(normalize(w.xyz - uEye), n);
        vec3 sky = mix(uFogColor * 0.9, uZenith, pow(clamp(r.y, 0.0, 1.0), 0.35));
        vBase.rgb = mix(vBase.rgb * (1.0 + 0.9 * crest), sky, fresnel);
        vSunlit = vSunlit * (1.0 - fresnel) + uSunColor * pow(max(dot(r, -uSunDir), 0.0), 200.0) * 2.0;
    }
    // Fog by depth along the view: exact across a face, since depth is linear in its corners.
    float fog = clamp((dot(w.xyz - uEye, uViewForward) - uFog.x) * uFog.y, 0.0, 1.0);
    vBase.rgb *= 1.0 - fog;
    vSunlit *= 1.0 - fog;
    vFog = uFogColor * fog;
#if SHADOWS
    vec4 l = uLightViewProj * w;
    vec3 p = l.xyz / l.w * 0.5 + 0.5;
    // The light's projection is orthographic, so its coordinates interpolate exactly across a
    // face; the far-end test waits for the fragment, since one face (a long road) may reach past it.
    // The bias is linear across the face too: it goes into z here, one value fewer to carry.
    vShadow = vec3(p.xy, p.z - (0.0015 + 0.003 * (1.0 - abs(facing))));
#endif
    vUv = aUv * iUv.zw + iUv.xy;
#if POINT_LIGHTS
    vWorld = w.xyz;
    vNormal = n;
    vTint = albedo;
#endif
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMainFs = R"(
in vec2 vUv;
in vec4 vBase;
in vec3 vSunlit;
#if SHADOWS
in vec3 vShadow;
#endif
in vec3 vFog;
#if POINT_LIGHTS
in vec3 vWorld;
in vec3 vNormal;
in vec3 vTint;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];
#endif
uniform sampler2D uTexture;
uniform sampler2DShadow uShadow;
out vec4 fragColor;
void main() {
    // Beyond the map's far end counts as lit (a reference below every stored depth); outside its
    // sides the border (depth 1) does the same. One lookup: linear filtering of a depth-compare
    // texture already blends four texels.
#if SHADOWS
    vec3 ref = vec3(vShadow.xy, vShadow.z >= 1.0 ? -1.0 : vShadow.z);
    vec3 rgb = vBase.rgb + vSunlit * texture(uShadow, ref);
#else
    vec3 rgb = vBase.rgb + vSunlit;
#endif
#if POINT_LIGHTS
    vec3 n = normalize(vNormal);
    vec3 points = vec3(0.0);
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        points += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    rgb += vTint * points;
#endif
#if TEXTURED
    vec4 texel = texture(uTexture, vUv);
    fragColor = vec4(texel.rgb * rgb + vFog, texel.a * vBase.a);
#else
    fragColor = vec4(rgb + vFog, vBase.a);
#endif
}
)";

// The sky: a dome round the eye drawn at the far plane after everything opaque, so only the
// pixels nothing covers pay for it. Three builds of one source, since the software renderer runs
// both sides of a per-pixel branch and every texture lookup in the shader whether taken or not:
// PART 0 the dome's colours, turned per vertex, and nothing per pixel; PART 1 the cloud layer on
// the dome's lower half; PART 2 the sun's disc on a quad round it, blended over the dome, so
// only the disc's few pixels work out its edge.
constexpr const char* kSkyVs = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uViewRotProj; // the view without its translation, then the projection
uniform vec3 uZenith, uHorizon, uGround, uSunColor;
uniform vec3 uSunDir;      // the way the light travels
uniform float uSunSpan;    // the sun quad's half side at unit distance
out vec3 vColor;
out vec3 vDir;
void main() {
#if PART == 2
    vec3 s = -uSunDir;
    vec3 side = normalize(cross(abs(s.y) > 0.99 ? vec3(1.0, 0.0, 0.0) : vec3(0.0, 1.0, 0.0), s));
    vec2 corner = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1)) * 2.0 - 1.0;
    vec3 d = s + (corner.x * side + corner.y * cross(s, side)) * uSunSpan;
    vColor = uSunColor * 1.4;
#else
    vec3 d = normalize(aPos);
    vec3 c = d.y >= 0.0 ? mix(uHorizon, uZenith, pow(d.y, 0.55))
                        : mix(uHorizon, uGround, clamp(-d.y * 8.0, 0.0, 1.0));
    float toSun = max(dot(d, -uSunDir), 0.0);
    vColor = c + uSunColor * (0.25 * pow(toSun, 12.0) + 0.35 * pow(toSun, 180.0));
#endif
    vDir = d;
    vec4 p = uViewRotProj * vec4(d, 1.0);
    gl_Position = p.xyww;
}
)";

constexpr const char* kSkyFs = R"(
in vec3 vColor;
in vec3 vDir;
uniform vec3 uSunDir;
uniform vec2 uSunDisc; // cosines of the disc's edge: outer, inner
uniform vec3 uHorizon;
uniform sampler2D uClouds;
uniform vec4 uCloud;   // eye x, eye z, eye height above the layer, 1 / tile
uniform vec2 uFog;     // start metres, 1 / (end - start)
out vec4 fragColor;
void main() {
#if PART == 2
    fragColor = vec4(vColor, smoothstep(uSunDisc.x, uSunDisc.y, dot(normalize(vDir), -uSunDir)));
#elif PART == 1
    // Where the view ray meets the layer's plane, fogged by the distance.
    vec3 d = normalize(vDir);
    float t = uCloud.z / max(-d.y, 0.002);
    vec3 cloud = texture(uClouds, (uCloud.xy + d.xz * t) * uCloud.w).rgb;
    // Thinner than the fog along the road: the layer lies far below, under clear air.
    float fog = clamp((t - uFog.x) * uFog.y * 0.7, 0.0, 1.0);
    fragColor = vec4(d.y < -0.002 ? mix(cloud, uHorizon, fog) : vColor, 1.0);
#else
    fragColor = vec4(vColor, 1.0);
#endif
}
)";

// Foam where things meet the water: a band round each footprint at the waterline (see
// BuildFoamBand) riding the waves, white and broken up, thinning outwards, fogged with the rest.
// Blended after the opaque pass; only the band's own pixels pay for it.
constexpr const char* kFoamVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal; // the way out from the edge, in the band's own space
layout(location = 2) in vec2 aUv;     // x: how far out, in band widths
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;  // a: the foam's strength
layout(location = 8) in vec4 iUv;     // x: the band's width, metres
uniform mat4 uViewProj;
uniform vec3 uViewForward;
uniform vec2 uFog; // start metres, 1 / (end - start); 0 when there is no fog
out float vOut;
out vec2 vPlace;
out float vFog;
out float vStrength;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), 1.0, dot(iM2.xyz, iM2.xyz));
    vec3 away = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vec3 w = (m * vec4(aPos, 1.0)).xyz + normalize(vec3(away.x, 0.0, away.z)) * (aUv.x * iUv.x);
    vec2 slope;
    // A hand's width above the waves: the water's faces run straight between its corners and
    // stand that much above the waves' curve in places.
    w.y += Waves(w.xz, slope) + 0.15;
    vOut = aUv.x;
    vPlace = w.xz;
    vStrength = iColor.a;
    vFog = clamp((dot(w - uEye, uViewForward) - uFog.x) * uFog.y, 0.0, 1.0);
    gl_Position = uViewProj * vec4(w, 1.0);
}
)";

constexpr const char* kFoamFs = R"(
in float vOut;
in vec2 vPlace;
in float vFog;
in float vStrength;
uniform vec3 uFoamColor; // white in the scene's light
uniform vec3 uFogColor;
uniform float uTime;
out vec4 fragColor;
void main() {
    // A solid rim at the edge, thinning outwards into lines of foam drifting out over the
    // water, broken into patches that wander.
    float inner = smoothstep(-0.2, -0.05, vOut);
    float rim = 1.0 - smoothstep(0.0, 0.3, vOut);
    float lines = 0.5 + 0.5 * sin(vOut * 12.0 - uTime * 2.4);
    float patches = 0.5 + 0.5 * sin(vPlace.x * 1.9 + uTime * 0.7) * sin(vPlace.y * 2.3 - uTime * 0.5);
    float spread = (1.0 - smoothstep(0.0, 1.0, vOut)) * mix(0.5, 1.0, lines * patches);
    float a = vStrength * inner * max(rim, spread);
    // Fading into the fog, not just taking its colour: past the water's edge the sky behind it
    // is no longer the fog's colour.
    fragColor = vec4(mix(uFoamColor, uFogColor, vFog), a * (1.0 - vFog));
}
)";

constexpr const char* kShadowVs = R"(
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

constexpr const char* kShadowFs = R"(
void main() {}
)";

// ---------------------------------------------------------------------------------------------
// 2. Data

struct Instance {
    float model[16];
    float color[4];
    float uv[4]; // offset x, y, scale x, y
};
static_assert(sizeof(Instance) == 24 * sizeof(float));

struct GpuMesh {
    GLuint vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// A buffer kept from frame to frame: it grows when a frame needs more and is refilled in place
// otherwise (the software renderer reads vertex data at the draw call, so nothing waits).
struct StreamBuffer {
    GLuint name = 0;
    GLsizeiptr capacity = 0; // bytes

    void Fill(const void* data, GLsizeiptr bytes) {
        glBindBuffer(GL_ARRAY_BUFFER, name);
        if (bytes > capacity) {
            capacity = std::max<GLsizeiptr>(bytes + bytes / 2, 4096);
            glBufferData(GL_ARRAY_BUFFER, capacity, nullptr, GL_DYNAMIC_DRAW);
        }
        if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data);
    }
};

// One instanced draw per pass over a shared mesh: the instances the camera sees (nearest first
// when opaque, farthest first when blended) and, apart, the casters inside the shadow box whose
// shadows may reach the view.
struct Group {
    GLuint vao = 0, shadowVao = 0;
    StreamBuffer instances, casters;
    int mesh = 0;
    GLuint texture = 0;
    bool transparent = false;
    std::vector<Instance> drawn;
    std::vector<glm::mat4> shadowed;
};

// What the walk found on one renderer, before culling.
struct Found {
    Instance instance;
    glm::vec3 centre;
    float radius;                         // of a sphere around the mesh's unit box, in metres
    float roundRadius;                    // of the shape's round outline, metres (its detail)
    float depth;                          // along the view
    std::array<int, kMeshDetails> groups; // per detail
    int mesh;                             // the Full detail's index; -1 for a particle
    int detail;
    bool castShadows;
    bool water; // laid under the camera once it is known
};

// A round shape's radius on screen, in pixels, below which it draws with fewer faces: there the
// outline of the coarser cut strays from the finer one's by under a pixel.
constexpr float kMediumBelowPixels = 12.0f;
constexpr float kLowBelowPixels = 6.0f;
constexpr float kTinyBelowPixels = 3.0f;

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

// The six planes of a view-projection's clip volume (GL's -w..w), normals pointing in and
// normalised so that a plane's value is a distance in metres.
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
    const glm::vec4 r0{m[0][0], m[1][0], m[2][0], m[3][0]}, r1{m[0][1], m[1][1], m[2][1], m[3][1]},
        r2{m[0][2], m[1][2], m[2][2], m[3][2]}, r3{m[0][3], m[1][3], m[2][3], m[3][3]};
    std::array<glm::vec4, 6> planes{r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
    for (glm::vec4& p : planes)
        p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
    return planes;
}

bool SphereInside(const std::array<glm::vec4, 6>& planes, const glm::vec3& c, float r) {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), c) + p.w < -r) return false;
    return true;
}

// Whether a sphere's shadow may fall on anything the view shows: not when the sphere lies wholly
// outside one of the view's planes and the light (travelling along `sunDir`) carries its shadow
// no nearer that plane.
bool MayShadowView(const std::array<glm::vec4, 6>& view, const glm::vec3& c, float r,
                   const glm::vec3& sunDir) {
    for (const glm::vec4& p : view)
        if (glm::dot(glm::vec3(p), c) + p.w < -r && glm::dot(glm::vec3(p), sunDir) <= 0) return false;
    return true;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// 3. The renderer and its start-up

struct SceneRenderer::Impl {
    std::string contentDir;
    int shadowSize = 768;
    // The main pass's builds, by Shadowless * 4 + PointLights * 2 + Textured; linked on first use
    // except the plain one, which Init links.
    std::array<GLuint, 8> programs{};
    std::array<bool, 8> failed{};
    GLuint shadowProgram = 0;
    // The sky's programs (by PART: the dome, its cloud layer, the sun) and dome, made when a
    // scene first has a Sky.
    std::array<GLuint, 3> skyPrograms{};
    bool skyFailed = false;
    GpuMesh dome;
    GLuint domeVao = 0;
    struct SkyUniforms {
        GLint viewRotProj, zenith, horizon, ground, sunColor, sunDir, sunSpan, sunDisc, clouds, cloud, fog;
    };
    std::array<SkyUniforms, 3> skyUniforms{};
    GLuint cloudTexture = 0; // the last texture the cloud layer drew with
    // Foam at the waterline: its program (linked when a scene first has water) and its two
    // bands, square and round, each drawn as one group of its own.
    GLuint foamProgram = 0;
    bool foamFailed = false;
    struct FoamUniforms {
        GLint viewProj, eye, viewForward, fog, time, foamColor, fogColor;
    } foamUniforms{};
    std::array<Group, 2> foamGroups; // square, round
    ParticleSprites sprites;         // the particles not drawn as meshes
    float waterY = 0;                // this frame's water height, metres
    bool hasWater = false;           // this frame
    int waterMesh = -1;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint white = 0, stripes = 0;
    std::vector<GpuMesh> meshes;
    std::unordered_map<std::string, int> meshIndex;  // to the Full detail
    std::vector<std::array<int, kMeshDetails>> lods; // a Full mesh's index to its details'
    // A model's bounding sphere in its own space, by Full mesh index; radius 0 for the built-in
    // shapes, which fit their unit box.
    struct Sphere {
        glm::vec3 centre{0};
        float radius = 0;
        glm::vec3 min{-0.5f}, max{0.5f}; // the box it fits
    };
    std::vector<Sphere> spheres;
    // How each Full mesh meets a level surface: as a round outline or a square one, and for the
    // sphere and the cone how its outline narrows with height.
    enum class Outline : uint8_t { Square, Round, Sphere, Cone };
    std::vector<Outline> outlines;
    std::unordered_map<std::string, GLuint> textures;
    std::vector<Group> groups;
    // A group's index by what it shares: mesh index, GL texture and blending, packed in one key.
    std::unordered_map<uint64_t, int> groupIndex;
    // What the last walk made of each renderer: its group at each detail, looked up again only
    // when its mesh, texture or blending changes. Keyed by the component's address; an address
    // reused by a new renderer is checked against the same names, so a stale record never draws
    // the wrong thing. Records of renderers gone away are dropped once they outnumber the live.
    struct Drawable {
        std::string mesh, texture; // the names its groups were found for
        bool transparent = false;
        int fullMesh = 0;
        std::array<int, kMeshDetails> groups{};
        uint32_t seen = 0; // the walk it was last met in
    };
    std::unordered_map<const MeshRenderer*, Drawable> drawables;
    uint32_t walk = 0;
    RenderStats stats;
    std::vector<std::string> warned;

    struct Uniforms {
        GLint viewProj, lightViewProj, texture, shadow, sunDir, sunColor, sky, ground, pointCount, pointPos,
            pointColor, eye, viewForward, fogColor, fog, zenith, waves, time;
    };
    std::array<Uniforms, 8> uniforms{};
    GLint shadowViewProj = -1;

    // Walk results, reused.
    const Light* sun = nullptr;
    const Sky* sky = nullptr;
    std::vector<const Light*> points;
    std::vector<Found> found;
    std::vector<std::size_t> order;

    static Uniforms Locate(GLuint program) {
        Uniforms u{};
        u.viewProj = glGetUniformLocation(program, "uViewProj");
        u.lightViewProj = glGetUniformLocation(program, "uLightViewProj");
        u.texture = glGetUniformLocation(program, "uTexture");
        u.shadow = glGetUniformLocation(program, "uShadow");
        u.sunDir = glGetUniformLocation(program, "uSunDir");
        u.sunColor = glGetUniformLocation(program, "uSunColor");
        u.sky = glGetUniformLocation(program, "uSky");
        u.ground = glGetUniformLocation(program, "uGround");
        u.pointCount = glGetUniformLocation(program, "uPointCount");
        u.pointPos = glGetUniformLocation(program, "uPointPos");
        u.pointColor = glGetUniformLocation(program, "uPointColor");
        u.eye = glGetUniformLocation(program, "uEye");
        u.viewForward = glGetUniformLocation(program, "uViewForward");
        u.fogColor = glGetUniformLocation(program, "uFogColor");
        u.fog = glGetUniformLocation(program, "uFog");
        u.zenith = glGetUniformLocation(program, "uZenith");
        u.waves = glGetUniformLocation(program, "uWaves");
        u.time = glGetUniformLocation(program, "uTime");
        return u;
    }

    std::string Init() {
        std::string error;
        if (!Program(0, &error)) return error;
        shadowProgram = LinkProgram("#version 330 core\n", kShadowVs, kShadowFs, error);
        if (!shadowProgram) return error;
        shadowViewProj = glGetUniformLocation(shadowProgram, "uLightViewProj");

        for (std::string_view name : MeshNames()) {
            meshIndex.emplace(std::string(name), static_cast<int>(meshes.size()));
            std::array<int, kMeshDetails> lod{};
            for (int d = 0; d < kMeshDetails; ++d) {
                if (d == 0 || IsRound(name)) {
                    lod[static_cast<std::size_t>(d)] = static_cast<int>(meshes.size());
                    meshes.push_back(Upload(BuildMesh(name, static_cast<MeshDetail>(d))));
                } else {
                    lod[static_cast<std::size_t>(d)] = lod[0];
                }
            }
            lods.resize(meshes.size());
            lods[static_cast<std::size_t>(lod[0])] = lod;
        }

        waterMesh = meshIndex.at("water");
        outlines.assign(meshes.size(), Outline::Square);
        for (const auto& [name, index] : meshIndex)
            outlines[static_cast<std::size_t>(index)] = name == "sphere" ? Outline::Sphere
                                                        : name == "cone" ? Outline::Cone
                                                        : IsRound(name)  ? Outline::Round
                                                                         : Outline::Square;
        LoadModelMeshes();

        const uint8_t w[4] = {255, 255, 255, 255};
        white = MakeTexture(1, 1, w, false);
        // What a texture that has no file shows: light stripes, so a scrolling belt still reads as
        // moving under its tint.
        std::vector<uint8_t> s(16 * 16 * 4);
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x) {
                const uint8_t v = ((y / 4) % 2) ? 255 : 170;
                for (int c = 0; c < 3; ++c)
                    s[static_cast<std::size_t>((y * 16 + x) * 4 + c)] = v;
                s[static_cast<std::size_t>((y * 16 + x) * 4 + 3)] = 255;
            }
        stripes = MakeTexture(16, 16, s.data(), true);

        glGenTextures(1, &shadowTex);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, shadowSize, shadowSize, 0, GL_DEPTH_COMPONENT,
                     GL_UNSIGNED_INT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Past the map's sides the border's depth 1 compares as lit.
        const float border[4] = {1, 1, 1, 1};
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_BORDER);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_BORDER);
        glTexParameterfv(GL_TEXTURE_2D, GL_TEXTURE_BORDER_COLOR, border);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glGenFramebuffers(1, &shadowFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTex, 0);
        glDrawBuffer(GL_NONE);
        glReadBuffer(GL_NONE);
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) return "the shadow map framebuffer is incomplete";
        return {};
    }

    // The models of <content>/models. The course props (content/models/props.glb: coins, bombs,
    // drums, many to a course and mostly far off) get coarser cuts for their far details; the
    // vehicles do not: one is drawn at a time, near the camera, and cutting all six bikes' parts
    // would cost a start a tenth of a second. A bad file is logged and its meshes draw as boxes:
    // the game still plays.
    void LoadModelMeshes() {
        std::vector<ModelMesh> models;
        if (std::string e = LoadModels((std::filesystem::path(contentDir) / "models").string(), models);
            !e.empty())
            Debug::LogError("renderer: " + e);
        // Share of the triangles each detail keeps.
        constexpr float kKept[kMeshDetails] = {1.0f, 0.5f, 0.25f, 0.1f};
        for (const ModelMesh& model : models) {
            const int full = static_cast<int>(meshes.size());
            meshIndex.emplace(model.name, full);
            std::array<int, kMeshDetails> lod{};
            lod[0] = full;
            meshes.push_back(Upload(model.data));
            const bool detailed = model.name.rfind("props/", 0) == 0;
            for (int d = 1; d < kMeshDetails; ++d) {
                const MeshData coarse = detailed ? SimplifyMesh(model.data, kKept[d]) : MeshData{};
                if (coarse.indices.empty() || coarse.indices.size() >= model.data.indices.size()) {
                    lod[static_cast<std::size_t>(d)] = lod[static_cast<std::size_t>(d - 1)];
                } else {
                    lod[static_cast<std::size_t>(d)] = static_cast<int>(meshes.size());
                    meshes.push_back(Upload(coarse));
                }
            }
            lods.resize(meshes.size());
            lods[static_cast<std::size_t>(full)] = lod;
            spheres.resize(meshes.size());
            Sphere& b = spheres[static_cast<std::size_t>(full)];
            b.centre = 0.5f * (glm::vec3(model.min[0], model.min[1], model.min[2]) +
                               glm::vec3(model.max[0], model.max[1], model.max[2]));
            b.min = glm::vec3(model.min[0], model.min[1], model.min[2]);
            b.max = glm::vec3(model.max[0], model.max[1], model.max[2]);
            for (const MeshVertex& v : model.data.vertices)
                b.radius = std::max(
                    b.radius, glm::length(glm::vec3(v.position[0], v.position[1], v.position[2]) - b.centre));
        }
        spheres.resize(meshes.size());
        outlines.resize(meshes.size(), Outline::Square);
    }

    // The dome and the sun, where nothing opaque was drawn (depth still 1). Linked on first use;
    // a sky that does not link leaves the background colour (logged once).
    bool LinkSky() {
        if (skyPrograms[0] || skyFailed) return !skyFailed;
        for (int part = 0; part < 3; ++part) {
            std::string why;
            const std::string prelude = "#version 330 core\n#define PART " + std::to_string(part) + "\n";
            const GLuint program = LinkProgram(prelude.c_str(), kSkyVs, kSkyFs, why);
            if (!program) {
                skyFailed = true;
                Debug::LogError("renderer: " + why);
                return false;
            }
            skyPrograms[static_cast<std::size_t>(part)] = program;
            SkyUniforms& u = skyUniforms[static_cast<std::size_t>(part)];
            u.viewRotProj = glGetUniformLocation(program, "uViewRotProj");
            u.zenith = glGetUniformLocation(program, "uZenith");
            u.horizon = glGetUniformLocation(program, "uHorizon");
            u.ground = glGetUniformLocation(program, "uGround");
            u.sunColor = glGetUniformLocation(program, "uSunColor");
            u.sunDir = glGetUniformLocation(program, "uSunDir");
            u.sunSpan = glGetUniformLocation(program, "uSunSpan");
            u.sunDisc = glGetUniformLocation(program, "uSunDisc");
            u.clouds = glGetUniformLocation(program, "uClouds");
            u.cloud = glGetUniformLocation(program, "uCloud");
            u.fog = glGetUniformLocation(program, "uFog");
        }
        dome = Upload(BuildSkyDome());
        glGenVertexArrays(1, &domeVao);
        glBindVertexArray(domeVao);
        glBindBuffer(GL_ARRAY_BUFFER, dome.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, dome.ibo);
        return true;
    }

    void DrawSky(const glm::mat4& view, const glm::mat4& proj, const glm::vec3& sunDir, const glm::vec3& eye,
                 float fogStart, float fogScale) {
        if (!LinkSky()) return;
        const glm::mat4 rotProj = proj * glm::mat4(glm::mat3(view));
        auto rgb = [](const Color& c) { return glm::vec3{c.r, c.g, c.b}; };
        const float half = glm::radians(std::clamp(sky->sunSize, 0.0f, 30.0f) * 0.5f);
        const bool clouds = !sky->cloudTexture.empty() && eye.y > sky->cloudHeight;
        auto use = [&](int part) -> const SkyUniforms& {
            const SkyUniforms& u = skyUniforms[static_cast<std::size_t>(part)];
            glUseProgram(skyPrograms[static_cast<std::size_t>(part)]);
            glUniformMatrix4fv(u.viewRotProj, 1, GL_FALSE, glm::value_ptr(rotProj));
            glUniform3fv(u.zenith, 1, glm::value_ptr(rgb(sky->zenithColor)));
            glUniform3fv(u.horizon, 1, glm::value_ptr(rgb(sky->horizonColor)));
            glUniform3fv(u.ground, 1, glm::value_ptr(rgb(sky->groundColor)));
            glUniform3fv(u.sunColor, 1, glm::value_ptr(rgb(sky->sunColor)));
            glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
            return u;
        };
        glDepthFunc(GL_LEQUAL);
        glDepthMask(GL_FALSE);
        glDisable(GL_CULL_FACE);
        glBindVertexArray(domeVao);
        // The dome's rings run up from the nadir: the first half of its faces lie below the
        // horizon, where the cloud layer, when there is one, covers them.
        const GLsizei below = dome.indexCount / 2;
        use(0);
        if (clouds)
            glDrawElements(GL_TRIANGLES, dome.indexCount - below, GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::size_t>(below) * sizeof(unsigned)));
        else
            glDrawElements(GL_TRIANGLES, dome.indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        if (half > 0) {
            const SkyUniforms& u = use(2);
            glUniform1f(u.sunSpan, std::tan(std::min(half * 1.15f, 1.2f)) * 1.05f);
            glUniform2f(u.sunDisc, std::cos(half * 1.15f), std::cos(half * 0.85f));
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
            glDisable(GL_BLEND);
            ++stats.drawCalls;
        }
        // Drawn after the sun: the layer hides a sun set below the horizon.
        if (clouds) {
            const SkyUniforms& u = use(1);
            glUniform1i(u.clouds, 0);
            const GLuint texture = Texture(sky->cloudTexture);
            glBindTexture(GL_TEXTURE_2D, texture);
            if (texture != cloudTexture) {
                // One mip level a lookup instead of two: half the texel reads for the layer's
                // soft shapes, where a step between levels does not show.
                cloudTexture = texture;
                if (texture != stripes)
                    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            }
            glUniform4f(u.cloud, eye.x, eye.z, eye.y - sky->cloudHeight,
                        1.0f / std::max(sky->cloudTile, 0.01f));
            glUniform2f(u.fog, fogStart, fogScale);
            glDrawElements(GL_TRIANGLES, below, GL_UNSIGNED_INT, nullptr);
            ++stats.drawCalls;
        }
        glEnable(GL_CULL_FACE);
        glDepthMask(GL_TRUE);
        glDepthFunc(GL_LESS);
        // The main program is bound again by the next draw.
        current = -1;
    }
    int current = -1; // the main program build last bound in this frame

    // Build `index` of the main program, linked on first use; 0 if it does not link (logged
    // once, or put in `error`).
    GLuint Program(int index, std::string* error = nullptr) {
        const auto i = static_cast<std::size_t>(index);
        if (programs[i] || failed[i]) return programs[i];
        std::string why;
        const std::string prelude = std::string("#version 330 core\n#define POINT_LIGHTS ") +
                                    (index & 2 ? "1" : "0") + "\n#define TEXTURED " +
                                    (index & 1 ? "1" : "0") + "\n#define SHADOWS " + (index & 4 ? "0" : "1") +
                                    "\n";
        programs[i] = LinkProgram(prelude.c_str(), (std::string(kWaves) + kMainVs).c_str(), kMainFs, why);
        if (!programs[i]) {
            failed[i] = true;
            if (error)
                *error = why;
            else
                Debug::LogError("renderer: " + why);
            return 0;
        }
        uniforms[i] = Locate(programs[i]);
        return programs[i];
    }

    // -----------------------------------------------------------------------------------------
    // 4. Meshes and textures

    static GpuMesh Upload(const MeshData& data) {
        // The index buffer binding belongs to the bound vertex array: none may be bound here, or
        // it would lose its own.
        glBindVertexArray(0);
        GpuMesh m;
        glGenBuffers(1, &m.vbo);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glGenBuffers(1, &m.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(unsigned)),
                     data.indices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        m.indexCount = static_cast<GLsizei>(data.indices.size());
        return m;
    }

    void MakeVertexArrays(Group& g) const {
        const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
        glGenBuffers(1, &g.instances.name);
        glGenBuffers(1, &g.casters.name);
        glGenVertexArrays(1, &g.vao);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
        glEnableVertexAttribArray(9);
        glVertexAttribPointer(9, 4, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, color)));
        glEnableVertexAttribArray(10);
        glVertexAttribPointer(10, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, tint)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances.name);
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + i, 1);
        }
        // The shadow pass reads positions and model matrices only.
        glGenVertexArrays(1, &g.shadowVao);
        glBindVertexArray(g.shadowVao);
        glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                              reinterpret_cast<void*>(offsetof(MeshVertex, position)));
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glBindBuffer(GL_ARRAY_BUFFER, g.casters.name);
        for (GLuint i = 0; i < 4; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat4),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindVertexArray(0);
    }

    // Mip levels are box-filtered here rather than with glGenerateMipmap: on the software
    // renderer that call compiles a blit shader, a sixth of a second at start-up.
    static GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool mipmaps) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (mipmaps) {
            std::vector<uint8_t> level(rgba,
                                       rgba + static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
            std::vector<uint8_t> next;
            GLint index = 0;
            while (w > 1 || h > 1) {
                const int nw = std::max(w / 2, 1), nh = std::max(h / 2, 1);
                next.resize(static_cast<std::size_t>(nw) * static_cast<std::size_t>(nh) * 4);
                // Each texel averages the 2 x 2 below it (1 x 2 or 2 x 1 once a side is 1; an odd
                // side drops its last row or column, as GL's own filter may).
                auto at = [&](int x, int y, int c) {
                    return static_cast<unsigned>(
                        level[(static_cast<std::size_t>(std::min(y, h - 1)) * static_cast<std::size_t>(w) +
                               static_cast<std::size_t>(std::min(x, w - 1))) *
                                  4 +
                              static_cast<std::size_t>(c)]);
                };
                for (int y = 0; y < nh; ++y)
                    for (int x = 0; x < nw; ++x)
                        for (int c = 0; c < 4; ++c) {
                            const unsigned sum = at(2 * x, 2 * y, c) + at(2 * x + 1, 2 * y, c) +
                                                 at(2 * x, 2 * y + 1, c) + at(2 * x + 1, 2 * y + 1, c);
                            next[(static_cast<std::size_t>(y) * static_cast<std::size_t>(nw) +
                                  static_cast<std::size_t>(x)) *
                                     4 +
                                 static_cast<std::size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                        }
                level.swap(next);
                w = nw;
                h = nh;
                glTexImage2D(GL_TEXTURE_2D, ++index, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                             level.data());
            }
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAX_LEVEL, index);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        } else {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        }
        return t;
    }

    GLuint Texture(const std::string& name) {
        if (name.empty()) return white;
        if (auto it = textures.find(name); it != textures.end()) return it->second;
        GLuint t = stripes;
        const auto path = std::filesystem::path(contentDir) / "textures" / (name + ".png");
        ImageRgba image;
        if (std::filesystem::exists(path) && ReadImage(path.string(), image).empty())
            t = MakeTexture(image.width, image.height, image.pixels.data(), true);
        textures.emplace(name, t);
        return t;
    }

    int Mesh(const std::string& name) {
        if (auto it = meshIndex.find(name); it != meshIndex.end()) return it->second;
        if (std::find(warned.begin(), warned.end(), name) == warned.end()) {
            warned.push_back(name);
            Debug::Log("renderer: no mesh '" + name + "', drawing a box");
        }
        return 0;
    }

    int GroupFor(int mesh, GLuint texture, bool transparent) {
        const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(mesh)) << 33) |
                             (static_cast<uint64_t>(texture) << 1) | (transparent ? 1u : 0u);
        const auto [it, added] = groupIndex.try_emplace(key, static_cast<int>(groups.size()));
        if (!added) return it->second;
        groups.emplace_back();
        Group& g = groups.back();
        g.mesh = mesh;
        g.texture = texture;
        g.transparent = transparent;
        MakeVertexArrays(g);
        return static_cast<int>(groups.size() - 1);
    }

    // -----------------------------------------------------------------------------------------
    // 5. Gathering

    void Gather(Runtime& runtime) {
        found.clear();
        sun = nullptr;
        sky = nullptr;
        points.clear();
        ++walk;
        std::size_t renderers = 0;
        runtime.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                    const Material& m = r->material;
                    Found& f = found.emplace_back();
                    Instance& in = f.instance;
                    const Matrix4x4 world = o.transform().localToWorldMatrix();
                    std::copy(std::begin(world.m), std::end(world.m), in.model);
                    in.color[0] = m.color.r;
                    in.color[1] = m.color.g;
                    in.color[2] = m.color.b;
                    in.color[3] = m.color.a;
                    in.uv[0] = m.mainTextureOffset.x;
                    in.uv[1] = m.mainTextureOffset.y;
                    in.uv[2] = m.mainTextureScale.x;
                    in.uv[3] = m.mainTextureScale.y;
                    // Every mesh fits its unit box, whose corners lie within half the sum of the
                    // matrix's column lengths of its centre.
                    const float* e = in.model;
                    f.centre = {e[12], e[13], e[14]};
                    const float sx = glm::length(glm::vec3{e[0], e[1], e[2]}),
                                sy = glm::length(glm::vec3{e[4], e[5], e[6]}),
                                sz = glm::length(glm::vec3{e[8], e[9], e[10]});
                    f.radius = 0.5f * (sx + sy + sz);
                    // A round shape's outline lies within half its longest side of its axis.
                    f.roundRadius = 0.5f * std::max({sx, sy, sz});
                    const Drawable& d = DrawableFor(*r);
                    ++renderers;
                    const int mesh = d.fullMesh;
                    f.mesh = mesh;
                    if (const Sphere& b = spheres[static_cast<std::size_t>(mesh)]; b.radius > 0) {
                        f.centre = glm::vec3(glm::make_mat4(e) * glm::vec4(b.centre, 1.0f));
                        f.radius = f.roundRadius = b.radius * std::max({sx, sy, sz});
                    }
                    f.groups = d.groups;
                    f.water = mesh == waterMesh;
                    f.castShadows = r->castShadows && !f.water;
                } else if (auto* k = dynamic_cast<const Sky*>(c.get())) {
                    if (!sky) sky = k;
                } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                    if (l->type == LightType::Directional) {
                        if (!sun) sun = l;
                    } else if (points.size() < 4) {
                        points.push_back(l);
                    }
                }
            }
        });
        if (drawables.size() > 2 * renderers + 64)
            std::erase_if(drawables, [&](const auto& entry) { return entry.second.seen != walk; });
        // Particles: each a small mesh of its own size and colour, lit like the rest, casting no
        // shadow (they are small and short-lived).
        for (const ParticleSystem* ps : ParticleSystem::active()) {
            if (ParticleSprites::Drawn(*ps)) continue;
            const int mesh = Mesh(ps->mesh);
            std::array<int, kMeshDetails> opaque{}, blended{};
            if (ps->particleCount() > 0) {
                opaque = DetailGroups(mesh, white, false);
                blended = DetailGroups(mesh, white, true);
            }
            for (int i = 0; i < ps->particleCount(); ++i) {
                const Particle& p = ps->particles()[i];
                Found& f = found.emplace_back();
                Instance& in = f.instance;
                std::fill(std::begin(in.model), std::end(in.model), 0.0f);
                in.model[0] = in.model[5] = in.model[10] = p.size;
                in.model[12] = p.position.x;
                in.model[13] = p.position.y;
                in.model[14] = p.position.z;
                in.model[15] = 1;
                in.color[0] = p.color.r;
                in.color[1] = p.color.g;
                in.color[2] = p.color.b;
                in.color[3] = p.color.a;
                in.uv[0] = in.uv[1] = 0;
                in.uv[2] = in.uv[3] = 1;
                f.centre = {p.position.x, p.position.y, p.position.z};
                f.radius = 0.87f * p.size;
                f.roundRadius = 0.5f * p.size;
                f.groups = p.color.a < 0.999f ? blended : opaque;
                f.mesh = -1;
                f.castShadows = false;
                f.water = false;
            }
        }
    }

    // The draw group of each level of detail of `mesh`.
    std::array<int, kMeshDetails> DetailGroups(int mesh, GLuint texture, bool transparent) {
        std::array<int, kMeshDetails> out{};
        const auto& levels = lods[static_cast<std::size_t>(mesh)];
        for (int d = 0; d < kMeshDetails; ++d) {
            const int m = levels[static_cast<std::size_t>(d)];
            out[static_cast<std::size_t>(d)] =
                d > 0 && m == mesh ? out[0] : GroupFor(m, texture, transparent);
        }
        return out;
    }

    // The renderer's record, its groups found again when its mesh, texture or blending changed
    // since the last walk.
    const Drawable& DrawableFor(const MeshRenderer& r) {
        Drawable& d = drawables[&r];
        const bool transparent = r.material.color.a < 0.999f;
        if (d.seen == 0 || d.transparent != transparent || d.mesh != r.mesh ||
            d.texture != r.material.mainTexture) {
            d.mesh = r.mesh;
            d.texture = r.material.mainTexture;
            d.transparent = transparent;
            d.fullMesh = Mesh(r.mesh);
            d.groups = DetailGroups(d.fullMesh, Texture(d.texture), transparent);
        }
        d.seen = walk;
        return d;
    }

    // Sorts what the camera sees into its groups, nearest first, and what may shade it into the
    // casters; the rest is left out of both passes.
    // `pixelsPerMetre` is the screen size of a metre one metre ahead: a shape's detail follows
    // how many pixels its radius covers.
    void Cull(const glm::mat4& viewProj, const glm::mat4& lightViewProj, const glm::vec3& sunDir,
              const glm::vec3& eye, const glm::vec3& forward, float pixelsPerMetre) {
        for (Group& g : groups) {
            g.drawn.clear();
            g.shadowed.clear();
        }
        const auto view = FrustumPlanes(viewProj);
        const auto light = FrustumPlanes(lightViewProj);
        order.clear();
        for (std::size_t i = 0; i < found.size(); ++i) {
            Found& f = found[i];
            f.depth = glm::dot(f.centre - eye, forward);
            const float pixels =
                f.roundRadius * pixelsPerMetre / std::max(glm::length(f.centre - eye), 1e-3f);
            f.detail = pixels < kTinyBelowPixels     ? 3
                       : pixels < kLowBelowPixels    ? 2
                       : pixels < kMediumBelowPixels ? 1
                                                     : 0;
            if (f.castShadows && SphereInside(light, f.centre, f.radius) &&
                MayShadowView(view, f.centre, f.radius, sunDir)) {
                glm::mat4 m;
                std::copy(std::begin(f.instance.model), std::end(f.instance.model), glm::value_ptr(m));
                // A shadow is a soft silhouette some texels across: one step coarser reads the same.
                const auto detail = static_cast<std::size_t>(std::min(f.detail + 1, kMeshDetails - 1));
                groups[static_cast<std::size_t>(f.groups[detail])].shadowed.push_back(m);
            }
            if (SphereInside(view, f.centre, f.radius)) order.push_back(i);
        }
        // Near to far: the nearest surfaces win the depth test first and the software renderer
        // skips shading what they hide. Blended groups draw far to near.
        std::sort(order.begin(), order.end(),
                  [&](std::size_t a, std::size_t b) { return found[a].depth < found[b].depth; });
        for (std::size_t i : order) {
            const Found& f = found[i];
            Group& g = groups[static_cast<std::size_t>(f.groups[static_cast<std::size_t>(f.detail)])];
            if (!g.transparent) g.drawn.push_back(f.instance);
        }
        for (auto it = order.rbegin(); it != order.rend(); ++it) {
            const Found& f = found[*it];
            Group& g = groups[static_cast<std::size_t>(f.groups[static_cast<std::size_t>(f.detail)])];
            if (g.transparent) g.drawn.push_back(f.instance);
        }
        stats.objects = static_cast<int>(order.size());
    }

    // Foam bands where the opaque things the view shows stand in the water, and round each
    // splash, spreading and fading as it ages. A thing's waterline is its outline at the water's
    // height: upright things only (a tilted one's would be no outline of its own).
    // None from under the surface (a camera dipping after a bike into the sea): seen from below,
    // the bands would hang in the air.
    void GatherFoam(const glm::mat4& viewProj, const glm::vec3& eye) {
        for (Group& g : foamGroups)
            g.drawn.clear();
        if (!hasWater || eye.y < waterY + 0.2f) return;
        const auto view = FrustumPlanes(viewProj);
        const float y = waterY;
        auto add = [&](int shape, const glm::vec3& across, const glm::vec3& along, const glm::vec3& centre,
                       float width, float strength) {
            if (!SphereInside(view, centre, 0.5f * (glm::length(across) + glm::length(along)) + width))
                return;
            Instance in{};
            const glm::mat4 m(glm::vec4(across, 0), glm::vec4(0, 1, 0, 0), glm::vec4(along, 0),
                              glm::vec4(centre.x, y, centre.z, 1));
            std::copy(glm::value_ptr(m), glm::value_ptr(m) + 16, in.model);
            in.color[3] = strength;
            in.uv[0] = width;
            foamGroups[static_cast<std::size_t>(shape)].drawn.push_back(in);
        };
        for (const Found& f : found) {
            if (f.water || f.mesh < 0 || f.instance.color[3] < 0.999f) continue;
            if (std::abs(f.centre.y - y) > f.radius) continue;
            const float* e = f.instance.model;
            const glm::vec3 ax{e[0], e[1], e[2]}, ay{e[4], e[5], e[6]}, az{e[8], e[9], e[10]},
                t{e[12], e[13], e[14]};
            if (ay.y < 0.7f * glm::length(ay)) continue;
            const Sphere& b = spheres[static_cast<std::size_t>(f.mesh)];
            const glm::vec3 mid = 0.5f * (b.min + b.max), size = b.max - b.min;
            // The height in the thing's own space where its upright axis meets the water; 0 at
            // its bottom to 1 at its top.
            const float ly = (y - t.y - ax.y * mid.x - az.y * mid.z) / ay.y;
            const float v = (ly - b.min.y) / std::max(size.y, 1e-6f);
            if (v <= 0 || v >= 1) continue;
            const Outline outline = outlines[static_cast<std::size_t>(f.mesh)];
            const float k = outline == Outline::Sphere
                                ? std::sqrt(std::max(0.0f, 1 - (2 * v - 1) * (2 * v - 1)))
                            : outline == Outline::Cone ? 1 - v
                                                       : 1.0f;
            const glm::vec3 across = glm::vec3{ax.x, 0, ax.z} * (size.x * k),
                            along = glm::vec3{az.x, 0, az.z} * (size.z * k);
            const float narrow = std::min(glm::length(across), glm::length(along));
            if (narrow < 0.05f) continue;
            // A band most of the thing across wide, from about a metre round a post to a
            // few metres round an island.
            const float width = std::clamp(
                0.8f * narrow + 0.03f * std::max(glm::length(across), glm::length(along)), 0.9f, 8.0f);
            add(outline == Outline::Square ? 0 : 1, across, along, t + ax * mid.x + ay * ly + az * mid.z,
                width, 0.9f);
        }
        for (const ParticleSystem* ps : ParticleSystem::active()) {
            if (ps->preset != ParticlePreset::Splash || ps->particleCount() == 0) continue;
            const Vector3 p = ps->transform().position();
            if (std::abs(p.y - y) > 3.0f) continue;
            float age = 0;
            for (int i = 0; i < ps->particleCount(); ++i)
                age = std::max(age, ps->particles()[i].age);
            // A ring thrown out at a couple of metres a second, gone in about two seconds.
            const float strength =
                std::clamp(1.0f - age / (1.5f * std::max(ps->startLifetime, 0.1f)), 0.0f, 1.0f);
            if (strength <= 0) continue;
            const float diameter = 1.2f + 4.4f * age;
            add(1, {diameter, 0, 0}, {0, 0, diameter}, {p.x, y, p.z}, 0.6f + 0.8f * age, strength);
        }
    }

    // Links the foam's program and makes its bands on first use; false if it does not link
    // (logged once): the water then shows no foam.
    bool LinkFoam() {
        if (foamProgram || foamFailed) return !foamFailed;
        std::string why;
        foamProgram =
            LinkProgram("#version 330 core\n", (std::string(kWaves) + kFoamVs).c_str(), kFoamFs, why);
        if (!foamProgram) {
            foamFailed = true;
            Debug::LogError("renderer: " + why);
            return false;
        }
        FoamUniforms& u = foamUniforms;
        u.viewProj = glGetUniformLocation(foamProgram, "uViewProj");
        u.eye = glGetUniformLocation(foamProgram, "uEye");
        u.viewForward = glGetUniformLocation(foamProgram, "uViewForward");
        u.fog = glGetUniformLocation(foamProgram, "uFog");
        u.time = glGetUniformLocation(foamProgram, "uTime");
        u.foamColor = glGetUniformLocation(foamProgram, "uFoamColor");
        u.fogColor = glGetUniformLocation(foamProgram, "uFogColor");
        for (int shape = 0; shape < 2; ++shape) {
            Group& g = foamGroups[static_cast<std::size_t>(shape)];
            g.mesh = static_cast<int>(meshes.size());
            g.transparent = true;
            meshes.push_back(Upload(BuildFoamBand(shape == 1)));
            MakeVertexArrays(g);
        }
        lods.resize(meshes.size());
        spheres.resize(meshes.size());
        outlines.resize(meshes.size(), Outline::Square);
        return true;
    }

    void DrawFoam(const glm::mat4& viewProj, const glm::vec3& eye, const glm::vec3& forward,
                  const glm::vec3& foamColor, const glm::vec3& fogColor, float fogStart, float fogScale) {
        if (foamGroups[0].drawn.empty() && foamGroups[1].drawn.empty()) return;
        if (!LinkFoam()) return;
        const FoamUniforms& u = foamUniforms;
        glUseProgram(foamProgram);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform3fv(u.eye, 1, glm::value_ptr(eye));
        glUniform3fv(u.viewForward, 1, glm::value_ptr(forward));
        glUniform2f(u.fog, fogStart, fogScale);
        glUniform1f(u.time, static_cast<float>(Time::time));
        glUniform3fv(u.foamColor, 1, glm::value_ptr(foamColor));
        glUniform3fv(u.fogColor, 1, glm::value_ptr(fogColor));
        glDisable(GL_CULL_FACE);
        // Drawn over the water it rides: pulled toward the eye past the surface's own depth.
        glEnable(GL_POLYGON_OFFSET_FILL);
        glPolygonOffset(-1.0f, -4.0f);
        for (Group& g : foamGroups) {
            if (g.drawn.empty()) continue;
            g.instances.Fill(g.drawn.data(), static_cast<GLsizeiptr>(g.drawn.size() * sizeof(Instance)));
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, meshes[static_cast<std::size_t>(g.mesh)].indexCount,
                                    GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(g.drawn.size()));
            ++stats.drawCalls;
            stats.triangles +=
                meshes[static_cast<std::size_t>(g.mesh)].indexCount / 3 * static_cast<int>(g.drawn.size());
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
        glEnable(GL_CULL_FACE);
        current = -1;
    }

    // -----------------------------------------------------------------------------------------
    // 6. Drawing

    void Draw(Runtime& runtime, int width, int height) {
        stats.drawCalls = stats.triangles = stats.shadowTriangles = 0;
        Gather(runtime);

        // Camera.
        // The main camera, unless one above it in depth covers it (a fixed shot over the ride).
        Camera* cam = Camera::main();
        for (Camera* c : Camera::allCameras())
            if (!cam || c->depth > cam->depth) cam = c;
        glm::vec3 eye{0, 8, -14}, forward = glm::normalize(glm::vec3{0, -0.45f, 1}), up{0, 1, 0};
        float fov = 60, nearClip = 0.3f, farClip = 1000;
        Color background{0.55f, 0.70f, 0.88f, 1};
        if (cam) {
            const Transform& t = cam->transform();
            eye = ToGlm(t.position());
            forward = ToGlm(t.forward());
            up = ToGlm(t.up());
            fov = std::clamp(cam->fieldOfView, 1.0f, 179.0f);
            nearClip = std::max(cam->nearClipPlane, 0.001f);
            farClip = std::max(cam->farClipPlane, nearClip * 2);
            background = cam->backgroundColor;
        }
        glm::vec3 ambientSky{0.42f, 0.46f, 0.52f}, ambientGround{0.22f, 0.20f, 0.18f};
        if (const Environment* env = Environment::current()) {
            background = env->background;
            ambientSky = {env->ambientSky.r, env->ambientSky.g, env->ambientSky.b};
            ambientGround = {env->ambientGround.r, env->ambientGround.g, env->ambientGround.b};
        }
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
        const glm::mat4 view = glm::lookAtLH(eye, eye + forward, up);
        const glm::mat4 viewProj = proj * view;

        // Sun, and a shadow box that follows the view: 35 m around a point ahead of the camera,
        // enough to read a jump's height under the bike. The box moves in whole texels of the map
        // so that shadow edges stay put while the camera glides.
        glm::vec3 sunDir = glm::normalize(glm::vec3{0.35f, -1.0f, 0.45f});
        glm::vec3 sunColor{0.9f, 0.88f, 0.82f};
        if (sun) {
            sunDir = glm::normalize(ToGlm(sun->transform().forward()));
            sunColor = glm::vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
        }
        const float extent = 35.0f;
        const glm::vec3 lightUp = std::abs(sunDir.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
        const glm::mat4 lightRotation = glm::lookAtLH(glm::vec3{0}, sunDir, lightUp);
        glm::vec3 focus = glm::vec3(lightRotation * glm::vec4(eye + forward * 20.0f, 1.0f));
        const float texel = 2 * extent / static_cast<float>(shadowSize);
        focus.x = std::floor(focus.x / texel) * texel;
        focus.y = std::floor(focus.y / texel) * texel;
        const glm::mat4 lightView =
            glm::translate(glm::mat4(1.0f), -focus + glm::vec3{0, 0, 100.0f}) * lightRotation;
        const glm::mat4 lightProj = glm::orthoLH_NO(-extent, extent, -extent, extent, 1.0f, 200.0f);
        const glm::mat4 lightViewProj = lightProj * lightView;
        const float pixelsPerMetre =
            0.5f * static_cast<float>(std::max(height, 1)) / std::tan(glm::radians(fov) * 0.5f);
        // The water's disc lies under the eye out to the far clip, at the height its object gives.
        hasWater = false;
        for (Found& f : found) {
            if (!f.water) continue;
            float* e = f.instance.model;
            const float y = e[13];
            if (!hasWater) waterY = y;
            hasWater = true;
            std::fill(e, e + 16, 0.0f);
            e[0] = e[10] = 2 * farClip;
            e[5] = e[15] = 1;
            e[12] = eye.x;
            e[13] = y;
            e[14] = eye.z;
            // Always in view: a sphere reaching past the eye.
            f.centre = eye + forward * farClip * 0.5f;
            f.radius = farClip;
            f.roundRadius = farClip;
        }
        // How far from the eye over the water the shadow map may shade it: the map's square seen
        // along the light, laid on the water round where the light through its middle meets it
        // (at most its diagonal stretched by the light's slant), and a couple of metres more.
        float shadowReach = farClip;
        if (hasWater && sunDir.y < -0.05f) {
            const glm::vec3 middle = eye + forward * 20.0f;
            const glm::vec3 onWater = middle + sunDir * ((waterY - middle.y) / sunDir.y);
            shadowReach = glm::length(glm::vec2{onWater.x - eye.x, onWater.z - eye.z}) +
                          extent * std::numbers::sqrt2_v<float> / -sunDir.y + 2.0f;
        }
        Cull(viewProj, lightViewProj, sunDir, eye, forward, pixelsPerMetre);
        GatherFoam(viewProj, eye);
        sprites.Gather(viewProj, eye, forward);
        for (Group& g : groups) {
            g.instances.Fill(g.drawn.data(), static_cast<GLsizeiptr>(g.drawn.size() * sizeof(Instance)));
            g.casters.Fill(g.shadowed.data(), static_cast<GLsizeiptr>(g.shadowed.size() * sizeof(glm::mat4)));
        }
        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);

        // Shadow pass. Back faces into the map: lit faces do not shadow themselves.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glCullFace(GL_FRONT);
        for (Group& g : groups) {
            if (g.shadowed.empty()) continue;
            const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
            glBindVertexArray(g.shadowVao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(g.shadowed.size()));
            ++stats.drawCalls;
            stats.shadowTriangles += m.indexCount / 3 * static_cast<int>(g.shadowed.size());
        }
        glCullFace(GL_BACK);
        // Main pass.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        std::array<float, 16> pointPos{};
        std::array<float, 12> pointColor{};
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector3 p = points[i]->transform().position();
            pointPos[i * 4 + 0] = p.x;
            pointPos[i * 4 + 1] = p.y;
            pointPos[i * 4 + 2] = p.z;
            pointPos[i * 4 + 3] = std::max(points[i]->range, 0.01f);
            pointColor[i * 3 + 0] = points[i]->color.r * points[i]->intensity;
            pointColor[i * 3 + 1] = points[i]->color.g * points[i]->intensity;
            pointColor[i * 3 + 2] = points[i]->color.b * points[i]->intensity;
        }
        // Air: without a Sky nothing fogs and water mirrors the camera's background.
        glm::vec3 fogColor{background.r, background.g, background.b}, zenith = fogColor;
        float fogStart = 0, fogScale = 0;
        if (sky) {
            fogColor = {sky->horizonColor.r, sky->horizonColor.g, sky->horizonColor.b};
            zenith = {sky->zenithColor.r, sky->zenithColor.g, sky->zenithColor.b};
            if (sky->fogEnd > sky->fogStart) {
                fogStart = sky->fogStart;
                fogScale = 1.0f / (sky->fogEnd - sky->fogStart);
            }
        }
        bool waving = false;
        // Each build gets the frame's uniforms when it first draws; one that does not link falls
        // back to the build without point lights, then to the plain one.
        current = -1;
        auto use = [&](bool textured, bool shadowless) {
            int index = (shadowless ? 4 : 0) + (points.empty() ? 0 : 2) + (textured ? 1 : 0);
            if (!Program(index)) index &= 3;
            if (!Program(index)) index = textured ? 1 : 0;
            if (!Program(index)) index = 0;
            if (index == current) return;
            current = index;
            const Uniforms& u = uniforms[static_cast<std::size_t>(index)];
            glUseProgram(programs[static_cast<std::size_t>(index)]);
            glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
            glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
            glUniform1i(u.texture, 0);
            glUniform1i(u.shadow, 1);
            glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
            glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
            glUniform3fv(u.eye, 1, glm::value_ptr(eye));
            glUniform3fv(u.viewForward, 1, glm::value_ptr(forward));
            glUniform3fv(u.fogColor, 1, glm::value_ptr(fogColor));
            glUniform2f(u.fog, fogStart, fogScale);
            glUniform3fv(u.zenith, 1, glm::value_ptr(zenith));
            glUniform1f(u.time, static_cast<float>(Time::time));
            glUniform1f(u.waves, 0.0f);
            waving = false;
            glUniform3fv(u.sky, 1, glm::value_ptr(ambientSky));
            glUniform3fv(u.ground, 1, glm::value_ptr(ambientGround));
            if (index & 2) {
                glUniform1i(u.pointCount, static_cast<GLint>(points.size()));
                glUniform4fv(u.pointPos, 4, pointPos.data());
                glUniform3fv(u.pointColor, 4, pointColor.data());
            }
        };
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);

        for (int pass = 0; pass < 2; ++pass) {
            const bool transparent = pass == 1;
            if (transparent && sky) DrawSky(view, proj, sunDir, eye, fogStart, fogScale);
            if (transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
                // White water in the sky's light and the sun's.
                const glm::vec3 foamColor = glm::min(
                    glm::vec3{0.55f, 0.6f, 0.66f} + sunColor * std::max(-sunDir.y, 0.0f), glm::vec3{1.0f});
                DrawFoam(viewProj, eye, forward, foamColor, fogColor, fogStart, fogScale);
            }
            for (const bool textured : {false, true})
                for (Group& g : groups) {
                    if (g.transparent != transparent || g.drawn.empty() || (g.texture != white) != textured)
                        continue;
                    const bool water = g.mesh == waterMesh;
                    const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
                    glBindTexture(GL_TEXTURE_2D, g.texture);
                    glBindVertexArray(g.vao);
                    // The sea's rings out to the shadow map's reach take its shadows; the rest,
                    // most of the way to the horizon, is drawn without the lookup.
                    // The disc is 2 * farClip across.
                    const GLsizei shadowed =
                        water ? std::min(m.indexCount, static_cast<GLsizei>(WaterIndicesWithin(
                                                           0.5f * shadowReach / std::max(farClip, 1e-3f))))
                              : m.indexCount;
                    for (const bool shadowless : {false, true}) {
                        const GLsizei first = shadowless ? shadowed : 0,
                                      count = shadowless ? m.indexCount - shadowed : shadowed;
                        if (count <= 0) continue;
                        use(textured, shadowless);
                        if (water != waving) {
                            waving = water;
                            glUniform1f(uniforms[static_cast<std::size_t>(current)].waves,
                                        waving ? 1.0f : 0.0f);
                        }
                        glDrawElementsInstanced(
                            GL_TRIANGLES, count, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(static_cast<std::size_t>(first) * sizeof(unsigned)),
                            static_cast<GLsizei>(g.drawn.size()));
                        ++stats.drawCalls;
                        stats.triangles += count / 3 * static_cast<int>(g.drawn.size());
                    }
                }
            if (transparent) {
                // Smoke and spray in the sky's light and the sun's, as the foam.
                const glm::vec3 light = glm::min(
                    glm::vec3{0.45f, 0.5f, 0.56f} + sunColor * std::max(-sunDir.y, 0.0f), glm::vec3{1.0f});
                if (const int calls =
                        sprites.Draw(viewProj, eye, forward, up, {light, fogColor, fogStart, fogScale})) {
                    stats.drawCalls += calls;
                    stats.triangles += 2 * sprites.count();
                }
            }
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_DEPTH_TEST);
        glBindVertexArray(0);
        glUseProgram(0);
    }

    void Shutdown() {
        for (Group& g : groups) {
            glDeleteBuffers(1, &g.instances.name);
            glDeleteBuffers(1, &g.casters.name);
            glDeleteVertexArrays(1, &g.vao);
            glDeleteVertexArrays(1, &g.shadowVao);
        }
        for (Group& g : foamGroups) {
            glDeleteBuffers(1, &g.instances.name);
            glDeleteBuffers(1, &g.casters.name);
            glDeleteVertexArrays(1, &g.vao);
            glDeleteVertexArrays(1, &g.shadowVao);
            g = Group{};
        }
        sprites.Shutdown();
        if (foamProgram) glDeleteProgram(foamProgram);
        foamProgram = 0;
        foamFailed = false;
        // Texture names are handed out again after a restart: the next cloud texture is new.
        cloudTexture = 0;
        for (GpuMesh& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        meshes.clear();
        meshIndex.clear();
        lods.clear();
        spheres.clear();
        for (auto& [name, t] : textures)
            if (t != stripes) glDeleteTextures(1, &t);
        textures.clear();
        for (GLuint* t : {&white, &stripes, &shadowTex})
            if (*t) glDeleteTextures(1, t);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        for (GLuint& p : programs)
            if (p) glDeleteProgram(p);
        if (shadowProgram) glDeleteProgram(shadowProgram);
        for (GLuint& p : skyPrograms)
            if (p) glDeleteProgram(p);
        if (domeVao) glDeleteVertexArrays(1, &domeVao);
        glDeleteBuffers(1, &dome.vbo);
        glDeleteBuffers(1, &dome.ibo);
        dome = {};
        skyPrograms = {};
        domeVao = 0;
        skyFailed = false;
        programs = {};
        failed = {};
        white = stripes = shadowTex = shadowFbo = shadowProgram = 0;
        groups.clear();
        groupIndex.clear();
        drawables.clear();
    }
};

// ---------------------------------------------------------------------------------------------
// 7. SceneRenderer

SceneRenderer::SceneRenderer() : impl_(std::make_unique<Impl>()) {}
SceneRenderer::~SceneRenderer() = default;

std::string SceneRenderer::Init(const std::string& contentDir) {
    impl_->contentDir = contentDir;
    return impl_->Init();
}
void SceneRenderer::Shutdown() {
    impl_->Shutdown();
}
void SceneRenderer::Draw(Runtime& runtime, int width, int height) {
    impl_->Draw(runtime, width, height);
}
void SceneRenderer::DrawNothing() {
    impl_->stats = {};
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}
const RenderStats& SceneRenderer::stats() const {
    return impl_->stats;
}
void SceneRenderer::SetShadowMapSize(int texels) {
    impl_->shadowSize = std::clamp(texels, 64, 8192);
}

} // namespace rb::desktop
