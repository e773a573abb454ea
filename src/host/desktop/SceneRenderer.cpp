#include "host/desktop/SceneRenderer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "host/desktop/GlHeaders.h"
#include "host/desktop/ImageFile.h"
#include "host/desktop/Meshes.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/Camera.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"

namespace rb::desktop {
namespace {

// --- Shaders ------------------------------------------------------------------------------------

constexpr const char* kMainVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
layout(location = 7) in vec4 iColor;
layout(location = 8) in vec4 iUv;
uniform mat4 uViewProj;
uniform mat4 uLightViewProj;
out vec3 vNormal;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
out vec4 vLight;
void main() {
    mat4 m = mat4(iM0, iM1, iM2, iM3);
    vec4 w = m * vec4(aPos, 1.0);
    // The inverse transpose of rotation times scale is rotation over scale: divide by the squared
    // column lengths instead of inverting a matrix per vertex.
    vec3 s2 = vec3(dot(iM0.xyz, iM0.xyz), dot(iM1.xyz, iM1.xyz), dot(iM2.xyz, iM2.xyz));
    vNormal = mat3(m) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = w.xyz;
    vUv = aUv * iUv.zw + iUv.xy;
    vColor = iColor;
    vLight = uLightViewProj * w;
    gl_Position = uViewProj * w;
}
)";

constexpr const char* kMainFs = R"(#version 330 core
in vec3 vNormal;
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
in vec4 vLight;
uniform sampler2D uTexture;
uniform sampler2DShadow uShadow;
uniform vec3 uSunDir;     // the way the light travels
uniform vec3 uSunColor;
uniform vec3 uSky;
uniform vec3 uGround;
uniform int uPointCount;
uniform vec4 uPointPos[4];   // xyz position, w range
uniform vec3 uPointColor[4];
out vec4 fragColor;
float Shadow(vec3 n) {
    vec3 p = vLight.xyz / vLight.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    float bias = 0.0015 + 0.003 * (1.0 - abs(dot(n, uSunDir)));
    // One lookup: linear filtering of a depth-compare texture already blends four texels.
    return texture(uShadow, vec3(p.xy, p.z - bias));
}
void main() {
    vec4 albedo = texture(uTexture, vUv) * vColor;
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float sun = max(dot(n, -uSunDir), 0.0);
    if (sun > 0.0) sun *= Shadow(n);
    vec3 light = mix(uGround, uSky, n.y * 0.5 + 0.5) + uSunColor * sun;
    for (int i = 0; i < uPointCount; ++i) {
        vec3 d = uPointPos[i].xyz - vWorld;
        float dist = length(d);
        float fade = clamp(1.0 - dist / uPointPos[i].w, 0.0, 1.0);
        light += uPointColor[i] * fade * fade * max(dot(n, d / max(dist, 1e-4)), 0.0);
    }
    fragColor = vec4(albedo.rgb * light, albedo.a);
}
)";

constexpr const char* kShadowVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 3) in vec4 iM0;
layout(location = 4) in vec4 iM1;
layout(location = 5) in vec4 iM2;
layout(location = 6) in vec4 iM3;
uniform mat4 uLightViewProj;
void main() { gl_Position = uLightViewProj * mat4(iM0, iM1, iM2, iM3) * vec4(aPos, 1.0); }
)";

constexpr const char* kShadowFs = R"(#version 330 core
void main() {}
)";

GLuint Compile(GLenum kind, const char* source, std::string& error) {
    GLuint s = glCreateShader(kind);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(s, sizeof log, nullptr, log);
        error = std::string("shader: ") + log;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

GLuint Link(const char* vs, const char* fs, std::string& error) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return 0;
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(p, sizeof log, nullptr, log);
        error = std::string("program: ") + log;
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// --- Data ---------------------------------------------------------------------------------------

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

// One instanced draw: its own vertex array and instance buffer over a shared mesh.
struct Group {
    GLuint vao = 0, instances = 0;
    int mesh = 0;
    GLuint texture = 0;
    bool transparent = false;
    std::vector<Instance> casters, others; // uploaded casters first
    std::vector<Instance> upload;
};

glm::vec3 ToGlm(Vector3 v) {
    return {v.x, v.y, v.z};
}

} // namespace

struct SceneRenderer::Impl {
    std::string contentDir;
    int shadowSize = 1024;
    GLuint mainProgram = 0, shadowProgram = 0;
    GLuint shadowFbo = 0, shadowTex = 0;
    GLuint white = 0, stripes = 0;
    std::vector<GpuMesh> meshes;
    std::unordered_map<std::string, int> meshIndex;
    std::unordered_map<std::string, GLuint> textures;
    std::vector<Group> groups;
    RenderStats stats;
    std::vector<std::string> warned;

    struct Uniforms {
        GLint viewProj, lightViewProj, texture, shadow, sunDir, sunColor, sky, ground, pointCount, pointPos,
            pointColor;
    } u{};
    GLint shadowViewProj = -1;

    // Walk results, reused.
    const Light* sun = nullptr;
    std::vector<const Light*> points;

    std::string Init() {
        std::string error;
        mainProgram = Link(kMainVs, kMainFs, error);
        if (!mainProgram) return error;
        shadowProgram = Link(kShadowVs, kShadowFs, error);
        if (!shadowProgram) return error;
        u.viewProj = glGetUniformLocation(mainProgram, "uViewProj");
        u.lightViewProj = glGetUniformLocation(mainProgram, "uLightViewProj");
        u.texture = glGetUniformLocation(mainProgram, "uTexture");
        u.shadow = glGetUniformLocation(mainProgram, "uShadow");
        u.sunDir = glGetUniformLocation(mainProgram, "uSunDir");
        u.sunColor = glGetUniformLocation(mainProgram, "uSunColor");
        u.sky = glGetUniformLocation(mainProgram, "uSky");
        u.ground = glGetUniformLocation(mainProgram, "uGround");
        u.pointCount = glGetUniformLocation(mainProgram, "uPointCount");
        u.pointPos = glGetUniformLocation(mainProgram, "uPointPos");
        u.pointColor = glGetUniformLocation(mainProgram, "uPointColor");
        shadowViewProj = glGetUniformLocation(shadowProgram, "uLightViewProj");

        for (std::string_view name : MeshNames()) {
            meshIndex.emplace(std::string(name), static_cast<int>(meshes.size()));
            meshes.push_back(Upload(BuildMesh(name)));
        }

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
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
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

    static GpuMesh Upload(const MeshData& data) {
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

    void MakeVertexArray(Group& g) const {
        const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
        glGenBuffers(1, &g.instances);
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        for (GLuint i = 0; i < 6; ++i) {
            glEnableVertexAttribArray(3 + i);
            glVertexAttribPointer(3 + i, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                                  reinterpret_cast<void*>(static_cast<std::size_t>(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(3 + i, 1);
        }
        glBindVertexArray(0);
    }

    static GLuint MakeTexture(int w, int h, const uint8_t* rgba, bool mipmaps) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        if (mipmaps) {
            glGenerateMipmap(GL_TEXTURE_2D);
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

    Group& GroupFor(int mesh, GLuint texture, bool transparent) {
        for (Group& g : groups)
            if (g.mesh == mesh && g.texture == texture && g.transparent == transparent) return g;
        groups.emplace_back();
        Group& g = groups.back();
        g.mesh = mesh;
        g.texture = texture;
        g.transparent = transparent;
        MakeVertexArray(g);
        return g;
    }

    void Gather(Runtime& runtime) {
        for (Group& g : groups) {
            g.casters.clear();
            g.others.clear();
        }
        sun = nullptr;
        points.clear();
        stats.objects = 0;
        runtime.ForEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            for (const auto& c : o.components()) {
                if (!c->enabled()) continue;
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get())) {
                    const Material& m = r->material;
                    Instance in;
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
                    Group& g = GroupFor(Mesh(r->mesh), Texture(m.mainTexture), m.color.a < 0.999f);
                    (r->castShadows ? g.casters : g.others).push_back(in);
                    ++stats.objects;
                } else if (auto* l = dynamic_cast<const Light*>(c.get())) {
                    if (l->type == LightType::Directional) {
                        if (!sun) sun = l;
                    } else if (points.size() < 4) {
                        points.push_back(l);
                    }
                }
            }
        });
    }

    static void UploadGroup(Group& g) {
        g.upload.clear();
        g.upload.insert(g.upload.end(), g.casters.begin(), g.casters.end());
        g.upload.insert(g.upload.end(), g.others.begin(), g.others.end());
        glBindBuffer(GL_ARRAY_BUFFER, g.instances);
        const std::size_t bytes = g.upload.size() * sizeof(Instance);
        // Orphan and refill: the driver hands out fresh storage instead of waiting for last
        // frame's draw.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), g.upload.data(), GL_STREAM_DRAW);
    }

    void Draw(Runtime& runtime, int width, int height) {
        stats.drawCalls = 0;
        Gather(runtime);

        // Camera.
        Camera* cam = Camera::main();
        if (!cam)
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
        const float aspect = height > 0 ? static_cast<float>(width) / static_cast<float>(height) : 1.0f;
        const glm::mat4 proj = glm::perspectiveLH_NO(glm::radians(fov), aspect, nearClip, farClip);
        const glm::mat4 view = glm::lookAtLH(eye, eye + forward, up);
        const glm::mat4 viewProj = proj * view;

        // Sun, and a shadow box that follows the view: 35 m around a point ahead of the camera,
        // enough to read a jump's height under the bike.
        glm::vec3 sunDir = glm::normalize(glm::vec3{0.35f, -1.0f, 0.45f});
        glm::vec3 sunColor{0.9f, 0.88f, 0.82f};
        if (sun) {
            sunDir = glm::normalize(ToGlm(sun->transform().forward()));
            sunColor = glm::vec3{sun->color.r, sun->color.g, sun->color.b} * sun->intensity;
        }
        const glm::vec3 focus = eye + forward * 20.0f;
        const float extent = 35.0f;
        const glm::vec3 lightUp = std::abs(sunDir.y) > 0.99f ? glm::vec3{0, 0, 1} : glm::vec3{0, 1, 0};
        const glm::mat4 lightView = glm::lookAtLH(focus - sunDir * 100.0f, focus, lightUp);
        const glm::mat4 lightProj = glm::orthoLH_NO(-extent, extent, -extent, extent, 1.0f, 200.0f);
        const glm::mat4 lightViewProj = lightProj * lightView;

        for (Group& g : groups)
            if (!g.casters.empty() || !g.others.empty()) UploadGroup(g);

        GLint target = 0;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &target);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDisable(GL_BLEND);
        glDisable(GL_SCISSOR_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glCullFace(GL_BACK);

        // Shadow pass. Each group's buffer holds its casters first, so one draw covers them.
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        glViewport(0, 0, shadowSize, shadowSize);
        glClear(GL_DEPTH_BUFFER_BIT);
        glUseProgram(shadowProgram);
        glUniformMatrix4fv(shadowViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        // Back faces into the map: lit faces do not shadow themselves.
        glCullFace(GL_FRONT);
        for (Group& g : groups) {
            if (g.casters.empty()) continue;
            const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
            glBindVertexArray(g.vao);
            glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(g.casters.size()));
            ++stats.drawCalls;
        }
        glCullFace(GL_BACK);

        // Main pass.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(target));
        glViewport(0, 0, width, height);
        glClearColor(background.r, background.g, background.b, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(mainProgram);
        glUniformMatrix4fv(u.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(u.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
        glUniform1i(u.texture, 0);
        glUniform1i(u.shadow, 1);
        glUniform3fv(u.sunDir, 1, glm::value_ptr(sunDir));
        glUniform3fv(u.sunColor, 1, glm::value_ptr(sunColor));
        glUniform3f(u.sky, 0.42f, 0.46f, 0.52f);
        glUniform3f(u.ground, 0.22f, 0.20f, 0.18f);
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
        glUniform1i(u.pointCount, static_cast<GLint>(points.size()));
        glUniform4fv(u.pointPos, 4, pointPos.data());
        glUniform3fv(u.pointColor, 4, pointColor.data());
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowTex);
        glActiveTexture(GL_TEXTURE0);

        for (int pass = 0; pass < 2; ++pass) {
            const bool transparent = pass == 1;
            if (transparent) {
                glEnable(GL_BLEND);
                glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
                glDepthMask(GL_FALSE);
            }
            for (Group& g : groups) {
                const std::size_t n = g.casters.size() + g.others.size();
                if (g.transparent != transparent || n == 0) continue;
                const GpuMesh& m = meshes[static_cast<std::size_t>(g.mesh)];
                glBindTexture(GL_TEXTURE_2D, g.texture);
                glBindVertexArray(g.vao);
                glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr,
                                        static_cast<GLsizei>(n));
                ++stats.drawCalls;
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
            glDeleteBuffers(1, &g.instances);
            glDeleteVertexArrays(1, &g.vao);
        }
        for (GpuMesh& m : meshes) {
            glDeleteBuffers(1, &m.vbo);
            glDeleteBuffers(1, &m.ibo);
        }
        meshes.clear();
        meshIndex.clear();
        for (auto& [name, t] : textures)
            if (t != stripes) glDeleteTextures(1, &t);
        textures.clear();
        for (GLuint* t : {&white, &stripes, &shadowTex})
            if (*t) glDeleteTextures(1, t);
        if (shadowFbo) glDeleteFramebuffers(1, &shadowFbo);
        if (mainProgram) glDeleteProgram(mainProgram);
        if (shadowProgram) glDeleteProgram(shadowProgram);
        white = stripes = shadowTex = shadowFbo = mainProgram = shadowProgram = 0;
        groups.clear();
    }
};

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
const RenderStats& SceneRenderer::stats() const {
    return impl_->stats;
}
void SceneRenderer::SetShadowMapSize(int texels) {
    impl_->shadowSize = std::clamp(texels, 64, 8192);
}

} // namespace rb::desktop
