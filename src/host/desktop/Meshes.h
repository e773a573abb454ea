#pragma once
// The shapes the renderer knows, built in code. Every shape fits the unit box centred on the
// object (metres, before the object's scale), so scene files size things with the local scale:
//   box       1 x 1 x 1
//   sphere    diameter 1
//   cylinder  diameter 1, height 1, along y
//   capsule   diameter 0.5, height 1, along y (a rider's limb, a pole)
//   plane     1 x 1 in x and z, facing +y
//   ramp      a wedge rising from z = -0.5 (height 0) to z = +0.5 (height 1), bottom at y = -0.5
//   cone      base diameter 1 at y = -0.5, tip at y = +0.5 (traffic cones, spikes)
//   water     a disc of diameter 1 facing +y, finely cut at its middle and coarsely at its rim;
//             the renderer lays it under the camera out to the far clip and moves waves over it
// Unknown names draw as a box.
#include <string_view>
#include <vector>

namespace rb::desktop {

struct MeshVertex {
    float position[3];
    float normal[3];
    float uv[2];
    // The surface's own colour (linear 0..1; alpha unused), which the renderer multiplies by the
    // material's colour in proportion to `tint`: 1 for paint and the built-in shapes (wholly the
    // material's), 0 for a model's chrome or rubber (which keep their own). `shine` 0..1 is the
    // strength of the sun's highlight.
    float color[4];
    float tint;
    float shine;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices; // triangles; front faces turn clockwise seen from outside
};

// How finely round shapes are cut: Full near the camera, Medium, Low and Tiny once a shape is a
// couple of dozen, a dozen and half a dozen pixels across, where fewer faces look the same.
// Shapes with flat faces only are the same at every detail.
enum class MeshDetail { Full, Medium, Low, Tiny };
constexpr int kMeshDetails = 4;

// Empty when the name is not one of the shapes above.
MeshData BuildMesh(std::string_view name, MeshDetail detail = MeshDetail::Full);
// How many of the water's first indices cover its disc out to `radius` (of the unit disc's 0.5):
// its faces run ring by ring from the middle out, so those after lie wholly beyond `radius`.
std::size_t WaterIndicesWithin(float radius);
// Whether the shape is cut into slices (its detail matters).
bool IsRound(std::string_view name);
// The sky's dome: a unit sphere seen from inside, its rings closest at the horizon. The renderer
// draws it round the camera; no scene names it.
MeshData BuildSkyDome();
// A band of foam round a footprint at the waterline, flat in x and z: its inner edge runs round
// the unit circle of diameter 1 (`rounded`) or the unit square (with rounded corners), each
// vertex carrying in its normal the way out from the edge and in uv.x how far out it lies, in
// band widths (below 0 inside the edge). The renderer scales the edge to the footprint and pushes
// each vertex out by uv.x times the band's width in metres, so the band keeps its width whatever
// the footprint's size. No scene names it.
MeshData BuildFoamBand(bool rounded);
// Names BuildMesh knows, in a fixed order.
const std::vector<std::string_view>& MeshNames();

} // namespace rb::desktop
