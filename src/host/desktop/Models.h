#pragma once
// The game's models: glTF 2.0 binaries in <content>/models/*.glb, made by scripts/assets/models.py
// (Blender, headless) and committed. Each node of a file that holds a mesh becomes one renderer mesh
// named "<file stem>/<node name>" ("racer/fork"); scene objects name it in MeshRenderer::mesh.
//
// A part's vertices are kept in the part's own space, its origin being the pivot the game turns it
// about (a wheel's axle, the fork's axle, the rider's hip); the node's own placement is ignored,
// since the scene object places the part. glTF's right-handed space becomes the game's left-handed
// one by mirroring z (and turning each triangle's corners round, so faces still face out).
//
// Each primitive's material becomes vertex data: its base colour the vertex colour, one minus its
// roughness the shine, and a material named "paint..." takes the scene's material colour (tint 1).
//
// Reading allocates; it runs once, when the renderer starts (and in the asset tests).
#include <string>
#include <vector>

#include "host/desktop/Meshes.h"

namespace rb::desktop {

struct ModelMesh {
    std::string name;                             // "<file stem>/<node name>"
    MeshData data;                                // triangles in vertex-cache order
    float min[3] = {0, 0, 0}, max[3] = {0, 0, 0}; // bounds of the vertices, metres
};

// Appends the meshes of one .glb file. "" or what is wrong (the file, the node, the fault);
// `out` is untouched on error.
std::string LoadModelFile(const std::string& path, std::vector<ModelMesh>& out);

// Every .glb of `dir`, in name order. A missing directory holds no models (""); the first bad file
// is the error.
std::string LoadModels(const std::string& dir, std::vector<ModelMesh>& out);

// A coarser cut of `full` keeping about `ratio` of its triangles (meshoptimizer's simplifier,
// which keeps borders between materials and the outline), for the renderer's far details.
MeshData SimplifyMesh(const MeshData& full, float ratio);

} // namespace rb::desktop
