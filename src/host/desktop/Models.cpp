/*
 * Turns glTF binary files into the renderer's MeshData and makes coarser copies of such meshes.
 * LoadModels walks a folder and hands each file to LoadModelFile, which runs ReadMesh on each node
 * that has a mesh; ReadMesh pulls its vertex and index data through ReadFloats and ReadIndices.
 * Errors travel back up as strings, an empty one meaning success, and each level adds its own
 * context, so the final text names file, node and cause. Both loaders gather into a local list and
 * append to the caller's only when everything has succeeded. SimplifyMesh stands apart and works
 * on a finished mesh.
 */
#include "host/desktop/Models.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include <meshoptimizer.h>
#include <tiny_gltf.h>

namespace rb::desktop {
namespace {

// The float components of accessor `index` (`want` per element), or what is wrong with it.
std::string ReadFloats(const tinygltf::Model& model, int index, int want, std::vector<float>& out) {
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return "no such accessor";
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    if (a.componentType != TINYGLTF_COMPONENT_TYPE_FLOAT || tinygltf::GetNumComponentsInType(a.type) != want)
        return "accessor " + std::to_string(index) + " is not " + std::to_string(want) + " floats an element";
    // A negative view index means the accessor names no buffer view; such accessors are refused,
    // since the values are copied straight from buffer bytes.
    if (a.bufferView < 0 || a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return "accessor " + std::to_string(index) + " has no buffer view";
    const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
        return "buffer view without buffer";
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(v.buffer)].data;
    const std::size_t element = sizeof(float) * static_cast<std::size_t>(want);
    // A stride of 0 means the elements are tightly packed, so the step is the element's own size:
    // 12 bytes for three floats. Interleaved data gives a larger step.
    const std::size_t stride = v.byteStride ? v.byteStride : element;
    const std::size_t start = v.byteOffset + a.byteOffset;
    // The last element needs only its own bytes, not a whole stride: 10 elements of 12 bytes at
    // stride 32 end at start + 9 * 32 + 12 = start + 300. The count is unsigned, so without the
    // test for zero, count - 1 would wrap round to a huge number.
    if (a.count > 0 &&
        (start + (a.count - 1) * stride + element > data.size() || v.byteOffset + v.byteLength > data.size()))
        return "accessor " + std::to_string(index) + " reaches past its buffer";
    out.resize(a.count * static_cast<std::size_t>(want));
    for (std::size_t i = 0; i < a.count; ++i)
        std::memcpy(&out[i * static_cast<std::size_t>(want)], data.data() + start + i * stride, element);
    return {};
}

// Reads accessor `index` widened to 32 bits, whatever integer size the file uses, or returns what
// is wrong. The values are not compared with a vertex count here; ReadMesh does that.
std::string ReadIndices(const tinygltf::Model& model, int index, std::vector<unsigned>& out) {
    // A primitive drawn without indices carries -1 here, so it is refused rather than given a
    // made-up 0, 1, 2... list.
    if (index < 0 || index >= static_cast<int>(model.accessors.size())) return "a primitive without indices";
    const tinygltf::Accessor& a = model.accessors[static_cast<std::size_t>(index)];
    std::size_t size = 0;
    switch (a.componentType) {
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE:
        size = 1;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT:
        size = 2;
        break;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
        size = 4;
        break;
    default:
        return "indices of an unknown type";
    }
    if (a.type != TINYGLTF_TYPE_SCALAR || a.bufferView < 0 ||
        a.bufferView >= static_cast<int>(model.bufferViews.size()))
        return "indices are not a scalar buffer";
    const tinygltf::BufferView& v = model.bufferViews[static_cast<std::size_t>(a.bufferView)];
    if (v.buffer < 0 || v.buffer >= static_cast<int>(model.buffers.size()))
        return "buffer view without buffer";
    const std::vector<unsigned char>& data = model.buffers[static_cast<std::size_t>(v.buffer)].data;
    const std::size_t stride = v.byteStride ? v.byteStride : size;
    const std::size_t start = v.byteOffset + a.byteOffset;
    if (a.count > 0 && start + (a.count - 1) * stride + size > data.size())
        return "indices reach past their buffer";
    out.resize(a.count);
    for (std::size_t i = 0; i < a.count; ++i) {
        const unsigned char* p = data.data() + start + i * stride;
        unsigned value = 0;
        if (size == 1)
            value = p[0];
        else if (size == 2)
            value = static_cast<unsigned>(p[0] | (p[1] << 8));
        else
            std::memcpy(&value, p, 4);
        out[i] = value;
    }
    return {};
}

// One node's mesh: every triangle primitive appended, its material baked into the vertices.
std::string ReadMesh(const tinygltf::Model& model, const tinygltf::Mesh& mesh, MeshData& out) {
    // Shared by all the primitives of the mesh; each reader resizes its buffer to the current
    // accessor, so nothing from the previous primitive remains.
    std::vector<float> pos, nrm, uv;
    std::vector<unsigned> idx;
    for (const tinygltf::Primitive& p : mesh.primitives) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES) return "a primitive that is not triangles";
        const auto position = p.attributes.find("POSITION"), normal = p.attributes.find("NORMAL");
        if (position == p.attributes.end() || normal == p.attributes.end())
            return "a primitive without normals";
        if (std::string e = ReadFloats(model, position->second, 3, pos); !e.empty()) return e;
        if (std::string e = ReadFloats(model, normal->second, 3, nrm); !e.empty()) return e;
        if (nrm.size() != pos.size()) return "normals and positions differ in count";
        // Zeros stand in when the primitive has no texture coordinates, so the vertex loop can
        // read uv without a test.
        uv.assign(pos.size() / 3 * 2, 0.0f);
        if (auto t = p.attributes.find("TEXCOORD_0"); t != p.attributes.end()) {
            if (std::string e = ReadFloats(model, t->second, 2, uv); !e.empty()) return e;
            if (uv.size() / 2 != pos.size() / 3) return "texture coordinates and positions differ in count";
        }
        if (std::string e = ReadIndices(model, p.indices, idx); !e.empty()) return e;
        if (idx.size() % 3) return "an index count that is not whole triangles";

        // What a primitive without a material gets: light grey that keeps its own colour (tint 0),
        // with a moderate highlight.
        float color[4] = {0.8f, 0.8f, 0.8f, 1.0f}, tint = 0, shine = 0.4f;
        if (p.material >= 0 && p.material < static_cast<int>(model.materials.size())) {
            const tinygltf::Material& m = model.materials[static_cast<std::size_t>(p.material)];
            const auto& f = m.pbrMetallicRoughness.baseColorFactor;
            for (std::size_t i = 0; i < 4 && i < f.size(); ++i)
                color[i] = static_cast<float>(f[i]);
            // Smooth surfaces shine: a roughness of 0.3 gives 0.7. The clamp keeps shine within
            // 0..1 even if the file's roughness lies outside that range.
            shine = std::clamp(1.0f - static_cast<float>(m.pbrMetallicRoughness.roughnessFactor), 0.0f, 1.0f);
            // A prefix test that respects case: "paint_red" takes the scene material's colour,
            // "Paint" or "repaint" does not.
            if (m.name.rfind("paint", 0) == 0) tint = 1;
        }
        // Indices in the file count from 0 in each primitive, while the output holds all
        // primitives in one vertex list. If 24 vertices are already there, the second primitive's
        // triangle 0, 1, 2 is stored as 24, 26, 25.
        const auto base = static_cast<unsigned>(out.vertices.size());
        const std::size_t count = pos.size() / 3;
        for (std::size_t i = 0; i < count; ++i) {
            MeshVertex v{};
            v.position[0] = pos[i * 3];
            v.position[1] = pos[i * 3 + 1];
            // z is negated in positions and normals alike, turning glTF's right-handed axes into
            // left-handed ones. Changing one without the other would light the model from the
            // wrong side.
            v.position[2] = -pos[i * 3 + 2];
            v.normal[0] = nrm[i * 3];
            v.normal[1] = nrm[i * 3 + 1];
            v.normal[2] = -nrm[i * 3 + 2];
            v.uv[0] = uv[i * 2];
            v.uv[1] = uv[i * 2 + 1];
            std::copy(std::begin(color), std::end(color), v.color);
            v.tint = tint;
            v.shine = shine;
            out.vertices.push_back(v);
        }
        for (std::size_t t = 0; t < idx.size(); t += 3) {
            // Checked before `base` is added, so an index cannot reach into another primitive's
            // vertices.
            if (idx[t] >= count || idx[t + 1] >= count || idx[t + 2] >= count) return "an index out of range";
            // Mirrored, so the corners go round the other way.
            out.indices.insert(out.indices.end(), {base + idx[t], base + idx[t + 2], base + idx[t + 1]});
        }
    }
    // Past this point the mesh has at least one vertex too, since each index was checked against
    // the count; LoadModelFile relies on that when it reads vertices[0].
    if (out.indices.empty()) return "no triangles";
    std::vector<unsigned> ordered(out.indices.size());
    // Reorders whole triangles so that neighbours share recently used vertices; the vertices
    // themselves stay where they are.
    meshopt_optimizeVertexCache(ordered.data(), out.indices.data(), out.indices.size(), out.vertices.size());
    out.indices.swap(ordered);
    return {};
}

} // namespace

// Appends one ModelMesh per mesh node, named from the file's stem and the node: "Wheel" in
// bike.glb becomes "bike/Wheel". The node's own transform is not read, so vertices and bounds stay
// in the mesh's coordinates. Two nodes sharing a mesh each get a copy.
std::string LoadModelFile(const std::string& path, std::vector<ModelMesh>& out) {
    tinygltf::TinyGLTF loader;
    tinygltf::Model model;
    std::string error, warning;
    if (!loader.LoadBinaryFromFile(&model, &error, &warning, path))
        return path + ": " + (error.empty() ? "not a glTF binary" : error);
    const std::string stem = std::filesystem::path(path).stem().string();
    std::vector<ModelMesh> read;
    for (const tinygltf::Node& node : model.nodes) {
        if (node.mesh < 0) continue;
        if (node.mesh >= static_cast<int>(model.meshes.size()))
            return path + ": node " + node.name + ": no such mesh";
        ModelMesh m;
        m.name = stem + "/" + node.name;
        if (node.name.empty()) return path + ": a mesh node without a name";
        // The name is what tells meshes apart, so a repeat within the file is an error.
        for (const ModelMesh& r : read)
            if (r.name == m.name) return path + ": two nodes named " + node.name;
        if (std::string e = ReadMesh(model, model.meshes[static_cast<std::size_t>(node.mesh)], m.data);
            !e.empty())
            return path + ": node " + node.name + ": " + e;
        for (int c = 0; c < 3; ++c) {
            // Starting from a real vertex rather than from zero keeps the origin out of the box
            // when the mesh lies wholly to one side of it.
            m.min[c] = m.max[c] = m.data.vertices[0].position[c];
            for (const MeshVertex& v : m.data.vertices) {
                m.min[c] = std::min(m.min[c], v.position[c]);
                m.max[c] = std::max(m.max[c], v.position[c]);
            }
        }
        read.push_back(std::move(m));
    }
    for (ModelMesh& m : read)
        out.push_back(std::move(m));
    return {};
}

// Loads the .glb files directly inside `dir`, without descending into subfolders. The first file
// that fails ends the load.
std::string LoadModels(const std::string& dir, std::vector<ModelMesh>& out) {
    std::error_code ec;
    // A folder that does not exist counts as having no models, not as an error.
    if (!std::filesystem::is_directory(dir, ec)) return {};
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.path().extension() == ".glb") files.push_back(entry.path().string());
    // Directory order is unspecified; sorting makes the order of the meshes, and which error is
    // reported first, repeatable.
    std::sort(files.begin(), files.end());
    std::vector<ModelMesh> read;
    for (const std::string& f : files)
        if (std::string e = LoadModelFile(f, read); !e.empty()) return e;
    for (ModelMesh& m : read)
        out.push_back(std::move(m));
    return {};
}

// Returns a copy with roughly `ratio` of the triangles, dropping vertices no longer used. A mesh
// without indices comes back unchanged.
MeshData SimplifyMesh(const MeshData& full, float ratio) {
    if (full.indices.empty()) return full;
    MeshData out;
    out.indices.resize(full.indices.size());
    // Rounded down to whole triangles: 33 indices at ratio 0.5 give 16, then 15.
    const auto target =
        static_cast<std::size_t>(static_cast<float>(full.indices.size()) * std::clamp(ratio, 0.0f, 1.0f)) /
        3 * 3;
    // The output was sized for the full index count because simplifying may remove little or
    // nothing. The target is a goal, at least one triangle; the error limit of 0.05, relative to
    // the mesh's extent, can stop the cut earlier and leave more, so `n` is the count to trust.
    const std::size_t n = meshopt_simplify(
        out.indices.data(), full.indices.data(), full.indices.size(), full.vertices[0].position,
        full.vertices.size(), sizeof(MeshVertex), std::max<std::size_t>(target, 3), 0.05f, 0, nullptr);
    out.indices.resize(n);
    // Only the vertices the coarser cut still uses.
    std::vector<unsigned> remap(full.vertices.size());
    // Numbers the surviving vertices in the order the indices first use them; the vertex and index
    // buffers must both go through this same table to stay matched.
    const std::size_t kept = meshopt_optimizeVertexFetchRemap(remap.data(), out.indices.data(),
                                                              out.indices.size(), full.vertices.size());
    out.vertices.resize(kept);
    meshopt_remapVertexBuffer(out.vertices.data(), full.vertices.data(), full.vertices.size(),
                              sizeof(MeshVertex), remap.data());
    meshopt_remapIndexBuffer(out.indices.data(), out.indices.data(), out.indices.size(), remap.data());
    return out;
}

} // namespace rb::desktop
