// The shipped models are well formed (every triangle of some area, facing the way its normals say,
// unit normals), every mesh a scene names exists, the bike parts stand where the physics bike is,
// and the reader turns bad files away with a clear message.
#include "host/desktop/Models.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "app/App.h"
#include "course/CourseGenerator.h"
#include "host/desktop/ImageFile.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Graphic.h"

namespace rb::desktop {
namespace {

std::string ContentDir() {
    return App::DefaultContentDir();
}

const std::vector<ModelMesh>& Shipped() {
    static const std::vector<ModelMesh> models = [] {
        std::vector<ModelMesh> m;
        const std::string error = LoadModels(ContentDir() + "/models", m);
        EXPECT_EQ(error, "");
        return m;
    }();
    return models;
}

const ModelMesh* Find(const std::string& name) {
    for (const ModelMesh& m : Shipped())
        if (m.name == name) return &m;
    return nullptr;
}

struct V {
    float x, y, z;
};
V P(const MeshVertex& v) {
    return {v.position[0], v.position[1], v.position[2]};
}
V Sub(V a, V b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
V Cross(V a, V b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float Dot(V a, V b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

TEST(ModelsTest, EveryShippedMeshIsWellFormed) {
    ASSERT_FALSE(Shipped().empty());
    for (const ModelMesh& m : Shipped()) {
        SCOPED_TRACE(m.name);
        ASSERT_FALSE(m.data.indices.empty());
        ASSERT_EQ(m.data.indices.size() % 3, 0u);
        for (const MeshVertex& v : m.data.vertices) {
            const float len =
                std::sqrt(v.normal[0] * v.normal[0] + v.normal[1] * v.normal[1] + v.normal[2] * v.normal[2]);
            ASSERT_NEAR(len, 1.0f, 1e-3f);
            ASSERT_TRUE(v.tint == 0 || v.tint == 1);
            ASSERT_GE(v.shine, 0.0f);
            ASSERT_LE(v.shine, 1.0f);
        }
        // Faces turn the way the renderer culls (clockwise seen from outside, in the game's
        // left-handed space): a face whose corners disagree with its normals would be a hole.
        int backwards = 0;
        const std::size_t triangles = m.data.indices.size() / 3;
        for (std::size_t t = 0; t < m.data.indices.size(); t += 3) {
            for (int k = 0; k < 3; ++k)
                ASSERT_LT(m.data.indices[t + k], m.data.vertices.size());
            const MeshVertex& a = m.data.vertices[m.data.indices[t]];
            const MeshVertex& b = m.data.vertices[m.data.indices[t + 1]];
            const MeshVertex& c = m.data.vertices[m.data.indices[t + 2]];
            const V n = Cross(Sub(P(b), P(a)), Sub(P(c), P(a)));
            ASSERT_GT(Dot(n, n), 1e-14f) << "a triangle of no area at " << t / 3;
            const V smooth{a.normal[0] + b.normal[0] + c.normal[0], a.normal[1] + b.normal[1] + c.normal[1],
                           a.normal[2] + b.normal[2] + c.normal[2]};
            if (Dot(n, smooth) < 0) ++backwards;
        }
        EXPECT_LE(backwards, static_cast<int>(triangles / 100)) << "of " << triangles << " triangles";
    }
}

TEST(ModelsTest, CoarserCutsKeepFewerTrianglesInRange) {
    const ModelMesh* body = Find("roadster/body");
    ASSERT_NE(body, nullptr);
    std::size_t finer = body->data.indices.size();
    for (float ratio : {0.5f, 0.25f, 0.1f}) {
        const MeshData c = SimplifyMesh(body->data, ratio);
        ASSERT_FALSE(c.indices.empty()) << ratio;
        // Each cut is coarser, down to where the simplifier's error limit stops it.
        if (ratio == 0.5f)
            EXPECT_LT(c.indices.size(), finer * 3 / 4);
        else
            EXPECT_LE(c.indices.size(), finer) << ratio;
        EXPECT_LE(c.vertices.size(), body->data.vertices.size());
        for (unsigned i : c.indices)
            ASSERT_LT(i, c.vertices.size());
        finer = c.indices.size();
    }
    EXPECT_TRUE(SimplifyMesh(MeshData{}, 0.5f).indices.empty());
}

// Each garage bike's parts are in its model and stand where the physics bike is: wheels of the
// ray wheels' radius round their axles, the whole bike about the length of its box collider, the
// rider's hips on the seat the scene puts them on.
TEST(ModelsTest, EveryBikeHasItsPartsSizedToThePhysicsBike) {
    std::vector<BikeSettings> bikes;
    ASSERT_EQ(LoadBikeSettings(ContentDir() + "/bikes/bikes.json", bikes).message(), "");
    const BikeSetting physics;
    std::set<std::string> models;
    for (const BikeSettings& b : bikes) {
        SCOPED_TRACE(b.name);
        ASSERT_FALSE(b.model.empty()) << "every garage bike has a model";
        models.insert(b.model);
        for (const char* part : {"body", "fork", "wheel_front", "wheel_rear", "rider_legs", "rider_upper"})
            ASSERT_NE(Find(b.model + "/" + part), nullptr) << part;
        for (const char* w : {"/wheel_front", "/wheel_rear"}) {
            const ModelMesh& wheel = *Find(b.model + w);
            for (int axis : {1, 2}) {
                EXPECT_NEAR(wheel.max[axis], physics.wheelRadius, 0.015f) << w << " axis " << axis;
                EXPECT_NEAR(wheel.min[axis], -physics.wheelRadius, 0.015f) << w << " axis " << axis;
            }
            EXPECT_LT(wheel.max[0] - wheel.min[0], 0.35f) << w << " is a bike's, not a car's";
        }
        const ModelMesh& body = *Find(b.model + "/body");
        EXPECT_GT(body.max[2] - body.min[2], 1.2f);
        EXPECT_LT(body.max[2] - body.min[2], 2.3f);
        EXPECT_LT(body.max[0] - body.min[0], 0.9f);
        EXPECT_GT(body.min[1], 0.1f) << "the body clears the ground";
        // The seated rider: legs reach down to the pegs, the head stands above the hips.
        const ModelMesh& legs = *Find(b.model + "/rider_legs");
        const ModelMesh& upper = *Find(b.model + "/rider_upper");
        EXPECT_GT(b.seat[1] + legs.min[1], 0.15f) << "boots above the ground";
        EXPECT_LT(b.seat[1] + legs.min[1], 0.5f) << "boots down at the pegs";
        EXPECT_GT(upper.max[1], 0.55f) << "a racer's tuck is the lowest";
        EXPECT_LT(upper.max[1], 1.0f);
    }
    EXPECT_EQ(models.size(), bikes.size()) << "each bike its own model";
}

// What the renderer can draw: the built-in shapes and every shipped model's parts.
std::set<std::string> KnownMeshes() {
    std::set<std::string> known;
    for (std::string_view n : MeshNames())
        known.insert(std::string(n));
    for (const ModelMesh& m : Shipped())
        known.insert(m.name);
    return known;
}

// Every mesh a shipped scene names (after its generators ran) is one the renderer has: a
// built-in shape or a model's part. An unknown name would draw as a plain box.
TEST(ModelsTest, EveryMeshTheScenesNameExists) {
    const std::set<std::string> known = KnownMeshes();
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    ASSERT_GT(app.runtime().buildList().size(), 0);
    int meshes = 0;
    for (int i = 0; i < app.runtime().buildList().size(); ++i) {
        ASSERT_EQ(app.runtime().LoadNow(i), "") << "build index " << i;
        app.runtime().ForEachObject([&](GameObject& o) {
            for (const auto& c : o.components()) {
                std::string name;
                if (auto* r = dynamic_cast<const MeshRenderer*>(c.get()))
                    name = r->mesh;
                else if (auto* p = dynamic_cast<const ParticleSystem*>(c.get()))
                    name = p->mesh;
                else
                    continue;
                ++meshes;
                EXPECT_TRUE(known.count(name))
                    << "build index " << i << ", " << o.name() << ": mesh '" << name << "'";
            }
        });
    }
    EXPECT_GT(meshes, 100);
}

// Every course file, expanded as its scene would: each mesh it names is one the renderer has, and
// a course prop that collides fills the shape it collides as (within a few centimetres of its
// unit-sized collider on every side, a bomb's fuse and lamp standing a little above its ball), so
// what the rider sees is what the bike meets.
TEST(ModelsTest, EveryCourseNamesKnownMeshesAndItsPropsFitTheirColliders) {
    const std::set<std::string> known = KnownMeshes();
    std::set<std::string> fitted;
    int courses = 0;
    for (const char* mode : {"sky", "water", "stage"}) {
        for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/courses/" + mode)) {
            if (e.path().extension() != ".json") continue;
            SCOPED_TRACE(e.path().string());
            CourseGenerator::Entry entry;
            entry.file = e.path().string();
            entry.course = "Course";
            entry.checkpoints = "Checkpoints";
            entry.controller = "/Controller";
            entry.water = std::string(mode) == "water";
            entry.timeNotice = "/Canvas/TimeNotice";
            entry.stage = std::string(mode) == "stage";
            entry.camera = "/RideCamera";
            std::ifstream in(e.path());
            const Json doc = Json::parse(in, nullptr, false);
            ASSERT_FALSE(doc.is_discarded());
            Json out = Json::array();
            ASSERT_EQ(CourseGenerator::Build(doc, entry, e.path().string(), out).message(), "");
            ++courses;
            std::function<void(const Json&)> walk = [&](const Json& o) {
                std::string mesh;
                // A copy: value() hands back a temporary, so a pointer into it would not outlive
                // the loop.
                std::optional<Json> collider;
                std::string colliderType;
                for (const Json& c : o.value("components", Json::array())) {
                    const std::string type = c["type"];
                    const Json fields =
                        c.contains("fields") && c["fields"].is_object() ? c["fields"] : Json::object();
                    if (type == "MeshRenderer" || type == "ParticleSystem") {
                        const std::string name =
                            fields.value("mesh", type == "MeshRenderer" ? "box" : "sphere");
                        EXPECT_TRUE(known.count(name)) << o["name"] << ": mesh '" << name << "'";
                        if (type == "MeshRenderer") mesh = name;
                    } else if ((type == "BoxCollider" || type == "SphereCollider" ||
                                type == "MeshCollider") &&
                               !fields.value("isTrigger", false)) {
                        collider = c;
                        colliderType = type;
                    }
                }
                if (collider && mesh.rfind("props/", 0) == 0) {
                    const Json fields = collider->contains("fields") ? (*collider)["fields"] : Json::object();
                    float half[3] = {0.5f, 0.5f, 0.5f};
                    if (colliderType == "SphereCollider") {
                        half[0] = half[1] = half[2] = fields.value("radius", 0.5f);
                    } else if (colliderType == "BoxCollider" && fields.contains("size")) {
                        for (int a = 0; a < 3; ++a)
                            half[a] = fields["size"][a].get<float>() / 2;
                    }
                    const ModelMesh* m = Find(mesh);
                    ASSERT_NE(m, nullptr) << mesh;
                    constexpr float kTolerance = 0.05f, kAbove = 0.2f;
                    for (int a = 0; a < 3; ++a) {
                        EXPECT_NEAR(m->min[a], -half[a], kTolerance) << mesh << " axis " << a;
                        if (a == 1) {
                            EXPECT_GE(m->max[a], half[a] - kTolerance) << mesh;
                            EXPECT_LE(m->max[a], half[a] + kAbove) << mesh;
                        } else {
                            EXPECT_NEAR(m->max[a], half[a], kTolerance) << mesh << " axis " << a;
                        }
                    }
                    fitted.insert(mesh);
                }
                for (const Json& c : o.value("children", Json::array()))
                    walk(c);
            };
            for (const Json& root : out)
                walk(root);
        }
    }
    EXPECT_GE(courses, 56);
    EXPECT_EQ(fitted, (std::set<std::string>{"props/block", "props/bomb", "props/drum", "props/hurdle"}));
}

// Dressing along the road stands off the 8 m the bike rides on: the rails (both sides in one
// piece, origin on the road's middle) keep every vertex outside the road's edges, within the side
// faces' reach, and a piece is as long as its name says, so that pieces laid end to end meet; a
// drop sign (origin on the road's edge, +x outward) stands wholly outward.
TEST(ModelsTest, RoadsideDressingKeepsOffTheRoad) {
    for (auto [name, metres] : {std::pair{"dressing/rail_32", 32.0f}}) {
        SCOPED_TRACE(name);
        const ModelMesh* m = Find(name);
        ASSERT_NE(m, nullptr);
        for (const MeshVertex& v : m->data.vertices) {
            ASSERT_GE(std::fabs(v.position[0]), 4.0f);
            ASSERT_LE(std::fabs(v.position[0]), 4.3f);
        }
        EXPECT_GE(m->min[1], -1.0f) << "no deeper than the road's slab";
        EXPECT_NEAR(m->max[2] - m->min[2], metres, 0.01f);
        EXPECT_NEAR(m->max[2] + m->min[2], 0.0f, 0.01f) << "centred on its origin";
    }
    const ModelMesh* sign = Find("dressing/sign_drop");
    ASSERT_NE(sign, nullptr);
    EXPECT_GE(sign->min[0], 0.0f);
    EXPECT_GE(sign->min[1], -1.0f);
}

// The other shipped assets: every texture decodes, tiles (power-of-two sides, for its mipmaps)
// and is opaque where it is drawn as a surface (the glow, a pool of light laid over a wall, fades
// from its middle to nothing at its rim); the bundled typeface is a TrueType file and travels
// with its licence.
TEST(ModelsTest, EveryShippedTextureAndTheTypefaceAreReadable) {
    int textures = 0;
    for (const auto& e : std::filesystem::directory_iterator(ContentDir() + "/textures")) {
        if (e.path().extension() != ".png") continue;
        SCOPED_TRACE(e.path().filename().string());
        ImageRgba image;
        ASSERT_EQ(ReadImage(e.path().string(), image), "");
        EXPECT_GT(image.width, 0);
        EXPECT_EQ(image.width & (image.width - 1), 0);
        EXPECT_EQ(image.height & (image.height - 1), 0);
        if (e.path().stem() == "glow") {
            const auto alpha = [&](int x, int y) {
                return image.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                                     static_cast<std::size_t>(x)) *
                                        4 +
                                    3];
            };
            EXPECT_GT(alpha(image.width / 2, image.height / 2), 240);
            EXPECT_EQ(alpha(0, 0), 0) << "no edge shows where it meets the wall";
            EXPECT_EQ(alpha(0, image.height / 2), 0);
        } else {
            for (std::size_t i = 3; i < image.pixels.size(); i += 4)
                ASSERT_EQ(image.pixels[i], 255);
        }
        ++textures;
    }
    EXPECT_GE(textures, 6);
    std::ifstream font(ContentDir() + "/fonts/DejaVuSans-Bold.ttf", std::ios::binary);
    char magic[4] = {};
    font.read(magic, 4);
    EXPECT_EQ(std::string(magic, 4), std::string("\0\1\0\0", 4)) << "a TrueType font";
    EXPECT_TRUE(std::filesystem::exists(ContentDir() + "/fonts/DejaVu-LICENSE.txt"));
}

// Every picture a shipped scene's images name is in content/sprites and decodes; a missing one
// would draw as a plain box of the image's colour.
TEST(ModelsTest, EverySpriteTheScenesNameIsShipped) {
    AppOptions options;
    options.memoryStore = true;
    App app(options);
    std::set<std::string> named;
    for (int i = 0; i < app.runtime().buildList().size(); ++i) {
        ASSERT_EQ(app.runtime().LoadNow(i), "") << "build index " << i;
        app.runtime().ForEachObject([&](GameObject& o) {
            if (const auto* image = o.GetComponent<Image>(); image && !image->sprite.empty())
                // Absolute paths are pictures from outside content (an ad's).
                if (!image->sprite.starts_with('/')) named.insert(image->sprite);
        });
    }
    EXPECT_TRUE(named.count("logo")) << "the main menu's title";
    for (const std::string& name : named) {
        SCOPED_TRACE(name);
        ImageRgba image;
        EXPECT_EQ(ReadImage(ContentDir() + "/sprites/" + name + ".png", image), "");
        EXPECT_GT(image.width, 0);
    }
}

TEST(ModelsTest, BadFilesAreClearErrors) {
    const auto dir = std::filesystem::temp_directory_path() / "ridgeback-models-test";
    std::filesystem::create_directories(dir);
    struct Row {
        const char* file;
        std::string bytes;
        const char* error; // part of the message
    } rows[] = {
        {"empty.glb", "", "empty.glb"},
        {"text.glb", "not a model at all", "text.glb"},
        {"truncated.glb", "glTF\x02\x00\x00\x00\xff\xff\x00\x00", "truncated.glb"},
    };
    for (const Row& row : rows) {
        const auto path = dir / row.file;
        std::ofstream(path, std::ios::binary) << row.bytes;
        std::vector<ModelMesh> out(1);
        const std::string error = LoadModelFile(path.string(), out);
        EXPECT_NE(error.find(row.error), std::string::npos) << row.file << ": " << error;
        EXPECT_EQ(out.size(), 1u) << "untouched on error";
        std::filesystem::remove(path);
    }
    std::vector<ModelMesh> none;
    EXPECT_EQ(LoadModels((dir / "missing").string(), none), "");
    EXPECT_TRUE(none.empty());
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace rb::desktop
