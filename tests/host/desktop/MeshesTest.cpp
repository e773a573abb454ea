// The built-in shapes at every detail: inside their unit box, every face turned outwards (the
// renderer culls the other side, so an inward face is a hole), and coarser details cheaper.
#include "host/desktop/Meshes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

namespace rb::desktop {
namespace {

using V = std::array<float, 3>;

V At(const MeshData& m, unsigned i) {
    const float* p = m.vertices[i].position;
    return {p[0], p[1], p[2]};
}
V Sub(V a, V b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V Cross(V a, V b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float Dot(V a, V b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Every shape is convex: a face points outwards when it points away from the shape's middle.
// The plane has no inside: it faces up. (The ramp's middle is the centre of its wedge.)
V Middle(std::string_view name) {
    if (name == "ramp") return {0, -1.0f / 6, 1.0f / 6};
    if (name == "plane" || name == "water") return {0, -1, 0};
    return {0, 0, 0};
}

TEST(Meshes, EveryShapeAtEveryDetailFitsItsBoxFacesOutAndCoarserCostsLess) {
    for (std::string_view name : MeshNames()) {
        std::size_t finer = 0;
        for (int d = 0; d < kMeshDetails; ++d) {
            SCOPED_TRACE(std::string(name) + " detail " + std::to_string(d));
            const MeshData m = BuildMesh(name, static_cast<MeshDetail>(d));
            ASSERT_FALSE(m.indices.empty());
            ASSERT_EQ(m.indices.size() % 3, 0u);
            for (const MeshVertex& v : m.vertices) {
                for (float c : v.position)
                    EXPECT_LE(std::abs(c), 0.5f + 1e-5f);
                const float len = std::sqrt(
                    Dot({v.normal[0], v.normal[1], v.normal[2]}, {v.normal[0], v.normal[1], v.normal[2]}));
                EXPECT_NEAR(len, 1.0f, 1e-4f);
            }
            int inward = 0, empty = 0;
            for (std::size_t t = 0; t < m.indices.size(); t += 3) {
                ASSERT_LT(m.indices[t + 2], m.vertices.size());
                const V a = At(m, m.indices[t]), b = At(m, m.indices[t + 1]), c = At(m, m.indices[t + 2]);
                const V n = Cross(Sub(b, a), Sub(c, a));
                // The water is drawn a thousand times its size: its middle is cut finer than this.
                if (Dot(n, n) < (name == "water" ? 1e-30f : 1e-12f)) ++empty;
                const V centroid{(a[0] + b[0] + c[0]) / 3, (a[1] + b[1] + c[1]) / 3,
                                 (a[2] + b[2] + c[2]) / 3};
                if (Dot(n, Sub(centroid, Middle(name))) <= 0) ++inward;
            }
            EXPECT_EQ(inward, 0) << "faces turned inwards";
            EXPECT_EQ(empty, 0) << "triangles of no area";
            const std::size_t triangles = m.indices.size() / 3;
            if (d > 0) {
                if (IsRound(name))
                    EXPECT_LT(triangles, finer);
                else
                    EXPECT_EQ(triangles, finer);
            }
            finer = triangles;
        }
    }
    EXPECT_TRUE(BuildMesh("teapot").indices.empty());
}

// The renderer draws the water's first faces out to a radius one way and the rest another: the
// faces after the count lie wholly beyond that radius, and a larger radius takes more of them.
TEST(Meshes, TheWatersFacesPastACountLieBeyondItsRadius) {
    const MeshData m = BuildMesh("water");
    std::size_t fewer = 0;
    for (const float radius : {0.0f, 0.001f, 0.01f, 0.05f, 0.1f, 0.3f, 0.499f, 0.5f, 0.7f}) {
        SCOPED_TRACE("radius " + std::to_string(radius));
        const std::size_t count = WaterIndicesWithin(radius);
        ASSERT_LE(count, m.indices.size());
        EXPECT_EQ(count % 3, 0u);
        EXPECT_GE(count, fewer);
        EXPECT_GT(count, 0u) << "the middle is always in";
        fewer = count;
        for (std::size_t i = count; i < m.indices.size(); ++i) {
            const V p = At(m, m.indices[i]);
            ASSERT_GE(std::sqrt(p[0] * p[0] + p[2] * p[2]), std::min(radius, 0.5f) - 1e-6f) << "index " << i;
        }
    }
    EXPECT_EQ(WaterIndicesWithin(0.5f), m.indices.size());
}

} // namespace
} // namespace rb::desktop
