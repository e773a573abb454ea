#include "host/desktop/Meshes.h"

#include <cmath>
#include <numbers>

namespace rb::desktop {
namespace {

struct V3 {
    float x, y, z;
};
V3 Sub(V3 a, V3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V3 Cross(V3 a, V3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V3 a, V3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

class Builder {
public:
    explicit Builder(MeshData& m) : m_(m) {}
    unsigned Vertex(V3 p, V3 n, float u, float v) {
        m_.vertices.push_back({{p.x, p.y, p.z}, {n.x, n.y, n.z}, {u, v}, {1, 1, 1, 1}, 1, 0});
        return static_cast<unsigned>(m_.vertices.size() - 1);
    }
    // Adds the triangle with whichever winding makes its face point along `outward`, so every
    // generator can list corners in any order and the renderer's culling still holds.
    // A triangle of no area (a sphere's pole) is left out: it draws nothing and still costs the
    // software renderer its vertices and set-up.
    // `minArea2` is the least squared doubled area kept; the water's middle is cut finer than
    // that, since the renderer scales it up a thousandfold.
    void Triangle(unsigned a, unsigned b, unsigned c, V3 outward, float minArea2 = 1e-12f) {
        const V3 pa = P(a), pb = P(b), pc = P(c);
        const V3 n = Cross(Sub(pb, pa), Sub(pc, pa));
        if (Dot(n, n) < minArea2) return;
        if (Dot(n, outward) < 0) std::swap(b, c);
        m_.indices.insert(m_.indices.end(), {a, b, c});
    }
    // A flat quad a-b-c-d (in order around its edge) facing `n`.
    void Quad(V3 a, V3 b, V3 c, V3 d, V3 n) {
        unsigned i0 = Vertex(a, n, 0, 0), i1 = Vertex(b, n, 1, 0), i2 = Vertex(c, n, 1, 1),
                 i3 = Vertex(d, n, 0, 1);
        Triangle(i0, i1, i2, n);
        Triangle(i0, i2, i3, n);
    }

private:
    V3 P(unsigned i) const {
        const auto& p = m_.vertices[i].position;
        return {p[0], p[1], p[2]};
    }
    MeshData& m_;
};

void Box(Builder& b) {
    const float h = 0.5f;
    b.Quad({h, -h, -h}, {h, -h, h}, {h, h, h}, {h, h, -h}, {1, 0, 0});
    b.Quad({-h, -h, h}, {-h, -h, -h}, {-h, h, -h}, {-h, h, h}, {-1, 0, 0});
    b.Quad({-h, h, -h}, {h, h, -h}, {h, h, h}, {-h, h, h}, {0, 1, 0});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h}, {0, 0, -1});
}

// A surface of revolution about y: `profile(t)` gives (radius, y) for t in 0..1 from bottom to
// top, `normalAt(t)` the (radial, y) normal there.
template <class Profile, class Normal>
void Revolve(Builder& b, int slices, int rings, Profile profile, Normal normalAt) {
    std::vector<unsigned> grid;
    for (int r = 0; r <= rings; ++r) {
        const float t = static_cast<float>(r) / static_cast<float>(rings);
        const auto [radius, y] = profile(t);
        const auto [nr, ny] = normalAt(t);
        for (int s = 0; s <= slices; ++s) {
            const float a =
                2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(slices);
            const float c = std::cos(a), sn = std::sin(a);
            grid.push_back(b.Vertex({radius * c, y, radius * sn}, {nr * c, ny, nr * sn},
                                    static_cast<float>(s) / static_cast<float>(slices), t));
        }
    }
    const int row = slices + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < slices; ++s) {
            const float a = 2.0f * std::numbers::pi_v<float> * (static_cast<float>(s) + 0.5f) /
                            static_cast<float>(slices);
            const float t = (static_cast<float>(r) + 0.5f) / static_cast<float>(rings);
            const auto [nr, ny] = normalAt(t);
            const V3 out{nr * std::cos(a), ny, nr * std::sin(a)};
            const unsigned i0 = grid[static_cast<std::size_t>(r * row + s)];
            const unsigned i1 = grid[static_cast<std::size_t>(r * row + s + 1)];
            const unsigned i2 = grid[static_cast<std::size_t>((r + 1) * row + s + 1)];
            const unsigned i3 = grid[static_cast<std::size_t>((r + 1) * row + s)];
            b.Triangle(i0, i1, i2, out);
            b.Triangle(i0, i2, i3, out);
        }
}

// A flat disc at height y facing up (+1) or down (-1): a fan from one rim corner, two triangles
// fewer than a fan from the centre and no centre vertex (the face is flat, so it shades the same).
void Disc(Builder& b, int slices, float radius, float y, float facing) {
    const V3 n{0, facing, 0};
    std::vector<unsigned> rim;
    for (int s = 0; s < slices; ++s) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / static_cast<float>(slices);
        rim.push_back(b.Vertex({radius * std::cos(a), y, radius * std::sin(a)}, n, 0.5f + 0.5f * std::cos(a),
                               0.5f + 0.5f * std::sin(a)));
    }
    for (int s = 1; s + 1 < slices; ++s)
        b.Triangle(rim[0], rim[static_cast<std::size_t>(s)], rim[static_cast<std::size_t>(s + 1)], n);
}

// Slices around, and rings of a sphere and a capsule, per detail: kept low because the software
// renderer pays per vertex and per triangle; near, a dozen slices read as round at the sizes a
// screen shows them, and far fewer do once a shape is a few pixels across. A sphere's rings span
// half a turn, so half as many rings as slices cut its outline as finely both ways.
struct Cuts {
    int slices, sphereRings, capsuleRings;
};
constexpr Cuts kCuts[] = {{12, 6, 10}, {8, 4, 6}, {6, 3, 4}, {4, 2, 2}};

void Sphere(Builder& b, const Cuts& cuts) {
    const float pi = std::numbers::pi_v<float>;
    Revolve(
        b, cuts.slices, cuts.sphereRings,
        [&](float t) {
            const float phi = pi * (t - 0.5f);
            return std::pair{0.5f * std::cos(phi), 0.5f * std::sin(phi)};
        },
        [&](float t) {
            const float phi = pi * (t - 0.5f);
            return std::pair{std::cos(phi), std::sin(phi)};
        });
}

void Cylinder(Builder& b, const Cuts& cuts) {
    const int slices = cuts.slices;
    Revolve(
        b, slices, 1,
        [](float t) {
            return std::pair{0.5f, t - 0.5f};
        },
        [](float) {
            return std::pair{1.0f, 0.0f};
        });
    Disc(b, slices, 0.5f, 0.5f, 1);
    Disc(b, slices, 0.5f, -0.5f, -1);
}

void Capsule(Builder& b, const Cuts& cuts) {
    const float pi = std::numbers::pi_v<float>;
    const float r = 0.25f, half = 0.5f - r;
    // t: 0..0.25 bottom cap, 0.25..0.75 the side, 0.75..1 the top cap.
    auto angle = [&](float t) {
        if (t < 0.25f) return -0.5f * pi + (t / 0.25f) * 0.5f * pi;
        if (t > 0.75f) return ((t - 0.75f) / 0.25f) * 0.5f * pi;
        return 0.0f;
    };
    Revolve(
        b, cuts.slices, cuts.capsuleRings,
        [&](float t) {
            const float phi = angle(t);
            float y = r * std::sin(phi);
            if (t < 0.25f)
                y -= half;
            else if (t > 0.75f)
                y += half;
            else
                y = -half + (t - 0.25f) / 0.5f * 2.0f * half;
            return std::pair{r * std::cos(phi), y};
        },
        [&](float t) {
            const float phi = angle(t);
            return std::pair{std::cos(phi), std::sin(phi)};
        });
}

void Plane(Builder& b) {
    const float h = 0.5f;
    b.Quad({-h, 0, -h}, {h, 0, -h}, {h, 0, h}, {-h, 0, h}, {0, 1, 0});
}

void Ramp(Builder& b) {
    const float h = 0.5f;
    const V3 slope{0, 1, -1};
    const float len = std::sqrt(2.0f);
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, {0, slope.y / len, slope.z / len});
    b.Quad({-h, -h, h}, {h, -h, h}, {h, -h, -h}, {-h, -h, -h}, {0, -1, 0});
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    for (float side : {-h, h}) {
        const V3 n{side > 0 ? 1.0f : -1.0f, 0, 0};
        const unsigned a = b.Vertex({side, -h, -h}, n, 0, 0), c = b.Vertex({side, -h, h}, n, 1, 0),
                       d = b.Vertex({side, h, h}, n, 1, 1);
        b.Triangle(a, c, d, n);
    }
}

void Cone(Builder& b, const Cuts& cuts) {
    const int slices = cuts.slices;
    const float s = 1.0f / std::sqrt(1.25f); // slope normal of a radius 0.5, height 1 cone
    Revolve(
        b, slices, 1,
        [](float t) {
            return std::pair{0.5f * (1 - t), t - 0.5f};
        },
        [&](float) {
            return std::pair{s, 0.5f * s};
        });
    Disc(b, slices, 0.5f, -0.5f, -1);
}

// A disc of water facing up, radius 0.5: rings close together at the middle and ever wider apart
// outward, so that the renderer (which centres it under the camera) has its vertices where waves
// can be seen: a metre or two apart near the camera, tens of metres near the horizon.
// The near rings close together where the waves run (the first 2 m out at the renderer's size:
// nearer than that lies under the bike); past them, where the sea is flat, a few rings half
// again as far out each, since seen from a bike's height the last thousand metres or so lie in
// a dozen rows of pixels under the horizon, and every face there costs the software renderer its
// set-up however few pixels it covers.
constexpr int kWaterNearRings = 32, kWaterFarRings = 5, kWaterRings = kWaterNearRings + kWaterFarRings,
              kWaterSlices = 64;
float WaterRingRadius(int ring) {
    if (ring <= kWaterNearRings) {
        const float t = static_cast<float>(ring) / (2 * kWaterNearRings);
        return 0.5f * (0.002f + 0.998f * t * t * t);
    }
    const float last = WaterRingRadius(kWaterNearRings);
    return last * std::pow(0.5f / last, static_cast<float>(ring - kWaterNearRings) / kWaterFarRings);
}

void Water(Builder& b) {
    constexpr int kRings = kWaterRings, kSlices = kWaterSlices;
    const V3 up{0, 1, 0};
    const unsigned centre = b.Vertex({0, 0, 0}, up, 0.5f, 0.5f);
    std::vector<unsigned> last;
    for (int r = 1; r <= kRings; ++r) {
        const float radius = WaterRingRadius(r);
        std::vector<unsigned> ring;
        for (int s = 0; s < kSlices; ++s) {
            const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(s) / kSlices;
            const float x = radius * std::cos(a), z = radius * std::sin(a);
            ring.push_back(b.Vertex({x, 0, z}, up, 0.5f + x, 0.5f + z));
        }
        for (int s = 0; s < kSlices; ++s) {
            const auto i = static_cast<std::size_t>(s), j = static_cast<std::size_t>((s + 1) % kSlices);
            if (last.empty()) {
                b.Triangle(centre, ring[i], ring[j], up, 0);
            } else {
                b.Triangle(last[i], ring[i], ring[j], up, 0);
                b.Triangle(last[i], ring[j], last[j], up, 0);
            }
        }
        last.swap(ring);
    }
}

} // namespace

std::size_t WaterIndicesWithin(float radius) {
    int ring = 1;
    while (ring < kWaterRings && WaterRingRadius(ring) < radius)
        ++ring;
    // The middle's fan, then two triangles a slice for each ring after it.
    return static_cast<std::size_t>(3 * kWaterSlices + (ring - 1) * 6 * kWaterSlices);
}

MeshData BuildSkyDome() {
    MeshData m;
    Builder b(m);
    constexpr int kSlices = 32, kRings = 24;
    const float pi = std::numbers::pi_v<float>;
    // Rings from the nadir to the zenith, closer together near the horizon where the colours turn.
    std::vector<unsigned> last;
    for (int r = 0; r <= kRings; ++r) {
        const float u = 2.0f * static_cast<float>(r) / kRings - 1.0f; // -1 .. 1
        const float elevation = 0.5f * pi * u * std::fabs(u);
        std::vector<unsigned> ring;
        for (int s = 0; s <= kSlices; ++s) {
            const float a = 2.0f * pi * static_cast<float>(s) / kSlices;
            const V3 p{std::cos(elevation) * std::cos(a), std::sin(elevation),
                       std::cos(elevation) * std::sin(a)};
            ring.push_back(b.Vertex(p, {-p.x, -p.y, -p.z}, 0, 0));
        }
        // Drawn from inside with culling off, so the corners' turn does not matter.
        if (!last.empty())
            for (std::size_t s = 0; s < static_cast<std::size_t>(kSlices); ++s)
                m.indices.insert(m.indices.end(),
                                 {last[s], ring[s], ring[s + 1], last[s], ring[s + 1], last[s + 1]});
        last.swap(ring);
    }
    return m;
}

MeshData BuildFoamBand(bool rounded) {
    MeshData m;
    Builder b(m);
    const float pi = std::numbers::pi_v<float>;
    // Where the inner edge sits and which way is out, in order round the footprint.
    struct Edge {
        V3 at, out;
    };
    std::vector<Edge> edge;
    if (rounded) {
        constexpr int kSegments = 48;
        for (int i = 0; i < kSegments; ++i) {
            const float a = 2.0f * pi * static_cast<float>(i) / kSegments;
            edge.push_back({{0.5f * std::cos(a), 0, 0.5f * std::sin(a)}, {std::cos(a), 0, std::sin(a)}});
        }
    } else {
        // Each corner fans its way out through a quarter turn, so the band rounds it.
        constexpr int kFan = 4;
        const float corners[4][2] = {{0.5f, 0.5f}, {-0.5f, 0.5f}, {-0.5f, -0.5f}, {0.5f, -0.5f}};
        for (int c = 0; c < 4; ++c)
            for (int i = 0; i <= kFan; ++i) {
                const float a = 0.5f * pi * (static_cast<float>(c) + static_cast<float>(i) / kFan);
                edge.push_back({{corners[c][0], 0, corners[c][1]}, {std::cos(a), 0, std::sin(a)}});
            }
    }
    // Inside the edge by a fifth of the band, hidden under the footprint's own surface, so no
    // gap shows where a wave dips.
    constexpr float kInside = -0.2f;
    const std::size_t n = edge.size();
    for (const Edge& e : edge) {
        b.Vertex(e.at, e.out, kInside, 0);
        b.Vertex(e.at, e.out, 1, 0);
    }
    for (std::size_t i = 0; i < n; ++i) {
        const auto a = static_cast<unsigned>(2 * i), c = static_cast<unsigned>(2 * ((i + 1) % n));
        const Edge &e0 = edge[i], &e1 = edge[(i + 1) % n];
        // Within a corner's fan the inner corners coincide: one triangle, not two. Positions alone
        // do not place the band (the shader pushes it out), so the indices go in directly; the
        // band is drawn from both sides.
        if (e0.at.x != e1.at.x || e0.at.z != e1.at.z) m.indices.insert(m.indices.end(), {a, c, a + 1});
        m.indices.insert(m.indices.end(), {a + 1, c, c + 1});
    }
    return m;
}

const std::vector<std::string_view>& MeshNames() {
    static const std::vector<std::string_view> names = {"box",   "sphere", "cylinder", "capsule",
                                                        "plane", "ramp",   "cone",     "water"};
    return names;
}

bool IsRound(std::string_view name) {
    return name == "sphere" || name == "cylinder" || name == "capsule" || name == "cone";
}

MeshData BuildMesh(std::string_view name, MeshDetail detail) {
    MeshData m;
    Builder b(m);
    const Cuts& cuts = kCuts[static_cast<int>(detail)];
    if (name == "box")
        Box(b);
    else if (name == "water")
        Water(b);
    else if (name == "sphere")
        Sphere(b, cuts);
    else if (name == "cylinder")
        Cylinder(b, cuts);
    else if (name == "capsule")
        Capsule(b, cuts);
    else if (name == "plane")
        Plane(b);
    else if (name == "ramp")
        Ramp(b);
    else if (name == "cone")
        Cone(b, cuts);
    return m;
}

} // namespace rb::desktop
