#pragma once
// Draws what the scene's render components hold, with OpenGL 3.3 core: every MeshRenderer on an
// active object, through the main camera (the enabled camera tagged "MainCamera", else the enabled
// camera of highest depth, else a fixed overview), lit by the scene's directional light with a
// shadow map and by up to four point lights.
//
// Batching: renderers are grouped by (mesh, texture, opaque or not) each frame and each group is
// one instanced draw; per-instance data (model matrix, colour, texture offset and scale) goes up
// in one buffer per group. An opaque material draws with depth writes; a material with alpha
// below 1 draws after them, blended.
//
// Needs a current GL context from Init to Shutdown. Storage is kept between frames: a steady
// scene allocates nothing per frame once warmed up.
#include <memory>
#include <string>

namespace rb {
class Runtime;
}

namespace rb::desktop {

struct RenderStats {
    int objects = 0;         // renderers drawn
    int drawCalls = 0;       // instanced draws, shadow pass included
    int triangles = 0;       // in the main pass (sky, foam and particles included)
    int shadowTriangles = 0; // into the shadow map
};

class SceneRenderer {
public:
    SceneRenderer();
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the shaders and uploads the meshes; textures load on first use from
    // <contentDir>/textures/<name>.png. "" or what went wrong.
    std::string Init(const std::string& contentDir);
    void Shutdown();

    // Draws the frame into the bound framebuffer, `width` x `height` pixels.
    void Draw(Runtime& runtime, int width, int height);
    // A frame whose scene is hidden: clears, draws nothing, and counts nothing.
    void DrawNothing();
    const RenderStats& stats() const;

    // Shadow map side in texels (default 768: texels of 9 cm over the 70 m the map spans, softened
    // by the four-texel lookup; each step up costs the software renderer a clear and a pass over
    // that many more texels a frame); takes effect at Init.
    void SetShadowMapSize(int texels);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace rb::desktop
