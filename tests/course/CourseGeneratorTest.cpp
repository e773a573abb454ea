// The course generator: what a course file becomes in a scene, what it refuses, and the shipped
// course files themselves.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/App.h"
#include "course/CourseGenerator.h"
#include "course/CourseRoute.h"
#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/PrefStore.h"
#include "platform/store/StoreTestSupport.h"
#include "support/World.h"

namespace rb {
namespace {

CourseGenerator::Entry SkyEntry() {
    CourseGenerator::Entry e;
    e.file = "test.json";
    e.course = "Course07";
    e.checkpoints = "Checkpoints07";
    e.controller = "/GameManager";
    return e;
}

CourseGenerator::Entry WaterEntry() {
    CourseGenerator::Entry e = SkyEntry();
    e.water = true;
    e.timeNotice = "/Canvas/TimeNotice";
    return e;
}

// Builds "{segments: [<segments>]}" and returns the error ("" on success).
std::string Build(const std::string& segments, Json& out, const CourseGenerator::Entry& e = SkyEntry()) {
    out = Json::array();
    const Json doc = Json::parse("{\"segments\": [" + segments + "]}", nullptr, false);
    EXPECT_FALSE(doc.is_discarded()) << segments;
    return CourseGenerator::Build(doc, e, "test.json", out).message();
}

// Every object entry under `o` (itself included), depth first.
void Walk(const Json& o, const std::function<void(const Json&)>& fn) {
    fn(o);
    if (o.contains("children"))
        for (const Json& c : o["children"])
            Walk(c, fn);
}

const Json* Component(const Json& o, const std::string& type) {
    if (!o.contains("components")) return nullptr;
    for (const Json& c : o["components"])
        if (c["type"] == type) return &c;
    return nullptr;
}

std::string ReadFile(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

TEST(CourseGenerator, GivesTheInactiveCourseAndItsCheckpointSet) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 30}, {"checkpoint": {}}, {"straight": 20}, {"finish": "zone"})", out),
              "");
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]["name"], "Course07");
    EXPECT_EQ(out[1]["name"], "Checkpoints07");
    EXPECT_EQ(out[0]["active"], false);
    EXPECT_EQ(out[1]["active"], false);
    EXPECT_NE(Component(out[0], "CourseRoute"), nullptr);
    // The checkpoint: its volume, its sound switched off, the Sky controller, the marker first.
    ASSERT_EQ(out[1]["children"].size(), 1u);
    const Json& cp = out[1]["children"][0];
    const Json* enter = Component(cp, "checkpointEnter");
    ASSERT_NE(enter, nullptr);
    EXPECT_EQ((*enter)["fields"]["gm"], "/GameManager");
    EXPECT_FALSE((*enter)["fields"].contains("gm1"));
    EXPECT_EQ((*enter)["fields"]["waterMode"], false);
    const Json* sound = Component(cp, "AudioSource");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ((*sound)["enabled"], false);
    EXPECT_EQ((*Component(cp, "BoxCollider"))["fields"]["isTrigger"], true);
    EXPECT_EQ(cp["children"][0]["name"], "Marker");
}

TEST(CourseGenerator, WaterCoursesReportToTheWaterController) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 30}, {"checkpoint": {}}, {"timer": {"x": 2}}, {"straight": 20},
                       {"finish": "trigger"})",
                    out, WaterEntry()),
              "");
    const Json& cp = out[1]["children"][0];
    EXPECT_EQ((*Component(cp, "checkpointEnter"))["fields"]["gm1"], "/GameManager");
    EXPECT_EQ((*Component(cp, "checkpointEnter"))["fields"]["waterMode"], true);
    bool pickup = false, finish = false;
    Walk(out[0], [&](const Json& o) {
        if (const Json* t = Component(o, "TimerSet")) {
            pickup = true;
            EXPECT_EQ((*t)["fields"]["text"], "/Canvas/TimeNotice");
            EXPECT_EQ(o["children"][0]["name"], "Model"); // child 0: what is hidden on pickup
        }
        if (const Json* f = Component(o, "LevelComplete")) {
            finish = true;
            EXPECT_EQ((*f)["fields"]["gm1"], "/GameManager");
            EXPECT_EQ((*f)["fields"]["iswaterlevel"], true);
            // Child 0: the finish effect, off until the vehicle rides in. The volume has no tag:
            // the vehicle's own handler must not complete the level a second time.
            EXPECT_EQ(o["children"][0]["name"], "FinishEffect");
            EXPECT_EQ(o["children"][0]["active"], false);
            EXPECT_FALSE(o.contains("tag"));
        }
    });
    EXPECT_TRUE(pickup);
    EXPECT_TRUE(finish);
}

TEST(CourseGenerator, TagsEachHazardForTheVehiclesHandler) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 30}, {"bomb": {"x": [-2, 2]}}, {"hurdle": {"x": 1}}, {"barrel": {"x": 0}},
                       {"pendulum": {}}, {"bar": {}}, {"orbit": {"x": -2}}, {"block": {"x": 2}}, {"swing": {"x": 2}},
                       {"straight": 30}, {"flip": {}}, {"deadend": 6}, {"straight": 30}, {"finish": "zone"})",
                    out),
              "");
    std::map<std::string, int> tags;
    Walk(out[0], [&](const Json& o) {
        if (o.contains("tag")) ++tags[o["tag"]];
    });
    EXPECT_EQ(tags["Bomb"], 3);       // two on the road, one circled
    EXPECT_EQ(tags["NewHurdles"], 6); // hurdle, ball, blade, circler, block, swinging ball
    EXPECT_EQ(tags["Barrel"], 1);
    EXPECT_EQ(tags["flip"], 1);
    EXPECT_EQ(tags["DeadEnd"], 2); // the pit, and the fall catcher under a course at one level
    EXPECT_EQ(tags["Finish"], 1);
    // The circler finds the first bomb of the scene: the course lists the circled bomb first.
    EXPECT_EQ(out[0]["children"][0]["tag"], "Bomb");
    EXPECT_NE(Component(out[0]["children"][1], "BomdRotate"), nullptr);
}

// A Sky course floats high: whatever falls off its road meets a "DeadEnd" volume a few metres
// down, wherever it falls (beside the road, short of a gap, past either end). Water courses have
// their sea instead. The table walks the course: (z, road height there) and where a volume's top
// must be.
TEST(CourseGenerator, SkyCoursesCatchAFallJustUnderTheirRoad) {
    // Road at 0 to z 20, a ramp up to 4 (z 20-36), a jump down to 1 over z 51-59, a pit at z 84-90,
    // the finish from z 100 to 130.
    const std::string segments = R"({"straight": 20}, {"ramp": {"height": 4}}, {"straight": 10},
        {"kicker": {}}, {"gap": {"length": 8, "rise": -3}}, {"straight": 20}, {"kicker": {}},
        {"deadend": 6}, {"straight": 10}, {"finish": "zone"})";
    Json sky, water;
    ASSERT_EQ(Build(segments, sky), "");
    ASSERT_EQ(Build(segments, water, WaterEntry()), "");
    struct Catcher {
        float z0, z1, top;
    };
    const auto catchers = [](const Json& course) {
        std::vector<Catcher> found;
        for (const Json& o : course["children"]) {
            if (o.value("tag", "") != "DeadEnd" || o["name"].get<std::string>().rfind("FallCatch", 0) != 0)
                continue;
            const Json* box = Component(o, "BoxCollider");
            EXPECT_TRUE(box && (*box)["fields"]["isTrigger"] == true);
            EXPECT_EQ(Component(o, "MeshRenderer"), nullptr) << "unseen";
            const Json& size = (*box)["fields"]["size"];
            EXPECT_GE(size[0].get<float>(), 60.0f) << "far wider than the road";
            const float y = o["position"][1], z = o["position"][2];
            found.push_back(
                {z - size[2].get<float>() / 2, z + size[2].get<float>() / 2, y + size[1].get<float>() / 2});
        }
        return found;
    };
    EXPECT_TRUE(catchers(water[0]).empty());
    const std::vector<Catcher> found = catchers(sky[0]);
    struct Probe {
        float z;   // along the course
        float top; // where the volume over it must begin: 2.5 m under the lowest road there
    };
    const Probe probes[] = {
        {-20, -2.5f}, // behind the start
        {10, -2.5f},  // the first straight
        {30, -2.5f},  // up the ramp: under its foot
        {40, 1.5f},   // the upper straight
        {55, -1.5f},  // over the gap: under the lower road, the landing one
        {65, -1.5f},  // after the drop
        {87, -1.5f},  // over the pit
        {140, -1.5f}, // past the finish
    };
    for (const Probe& p : probes) {
        SCOPED_TRACE(p.z);
        int over = 0;
        for (const Catcher& c : found)
            if (p.z >= c.z0 && p.z < c.z1) {
                ++over;
                EXPECT_NEAR(c.top, p.top, 1e-3f);
            }
        EXPECT_EQ(over, 1) << "one volume under every point of the course";
    }
}

TEST(CourseGenerator, CoinsCarryTheirOwnSoundRendererAndTrigger) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 30}, {"coins": {"count": 3}}, {"finish": "zone"})", out), "");
    int coins = 0;
    Walk(out[0], [&](const Json& o) {
        if (!Component(o, "coinRoutaion")) return;
        ++coins;
        ASSERT_NE(Component(o, "AudioSource"), nullptr);
        EXPECT_EQ((*Component(o, "AudioSource"))["fields"]["playOnAwake"], false);
        EXPECT_NE(Component(o, "MeshRenderer"), nullptr);
        ASSERT_NE(Component(o, "SphereCollider"), nullptr);
        EXPECT_EQ((*Component(o, "SphereCollider"))["fields"]["isTrigger"], true);
        // Its glitter, off until the pickup.
        ASSERT_TRUE(o.contains("children"));
        const Json& sparkle = o["children"][0];
        EXPECT_EQ(sparkle["name"], "Sparkle");
        EXPECT_EQ(sparkle["active"], false);
        EXPECT_NE(Component(sparkle, "ParticleSystem"), nullptr);
    });
    EXPECT_EQ(coins, 3);
}

// The road: long straights are one piece each, and there is road everywhere except the gaps.
TEST(CourseGenerator, LaysRoadUnderEverythingButTheGaps) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 40}, {"bomb": {"x": 2}}, {"kicker": {}}, {"gap": 8}, {"straight": 30},
                       {"ramp": {"height": 2}}, {"straight": 20}, {"belt": 20}, {"finish": "zone"})",
                    out),
              "");
    // Solid pieces' z extents (road boxes, ramps, belts; not the kicker on top of the road).
    std::vector<std::pair<float, float>> spans;
    int roads = 0;
    for (const Json& o : out[0]["children"]) {
        const std::string name = o["name"];
        if (name.rfind("Road", 0) != 0 && name.rfind("Ramp", 0) != 0 && name.rfind("Belt", 0) != 0) continue;
        roads += name.rfind("Road", 0) == 0;
        const float z = o["position"][2], l = o["scale"][2];
        spans.push_back({z - l / 2, z + l / 2});
        EXPECT_NE(Component(o, "MeshCollider"), nullptr) << name;
    }
    std::sort(spans.begin(), spans.end());
    // -6 (the apron behind the start) to 40 + 10 + 5, a gap of 8, then on to the end of the finish.
    ASSERT_FALSE(spans.empty());
    EXPECT_FLOAT_EQ(spans.front().first, -6.0f);
    float at = spans.front().second;
    std::vector<std::pair<float, float>> holes;
    for (std::size_t i = 1; i < spans.size(); ++i) {
        if (spans[i].first > at + 1e-3f) holes.push_back({at, spans[i].first});
        at = std::max(at, spans[i].second);
    }
    ASSERT_EQ(holes.size(), 1u);
    EXPECT_FLOAT_EQ(holes[0].first, 55.0f);
    EXPECT_FLOAT_EQ(holes[0].second, 63.0f);
    EXPECT_FLOAT_EQ(at, 63 + 30 + 8 + 20 + 20 + 30);
    EXPECT_EQ(roads, 4); // before the gap, after it, on the shelf, and under the finish
}

// Guard rails run down both edges of every road, ramp and belt (one piece carries both) and stop
// where the road does, so a gap or a pit reads from afar; pieces keep near their own length (a post
// every 2 to 6 m) but on the shortest runs.
TEST(CourseGenerator, RailsLineAllTheRoadAndNoGap) {
    Json out;
    ASSERT_EQ(Build(R"({"straight": 40}, {"bomb": {"x": 2}}, {"kicker": {}}, {"gap": 8}, {"straight": 3},
                       {"ramp": {"height": 2}}, {"straight": 77}, {"belt": 20}, {"kicker": {}}, {"deadend": 6},
                       {"finish": "zone"})",
                    out),
              "");
    using Spans = std::vector<std::pair<float, float>>;
    auto merged = [](Spans v) {
        std::sort(v.begin(), v.end());
        Spans m;
        for (const auto& s : v)
            if (!m.empty() && s.first <= m.back().second + 1e-3f)
                m.back().second = std::max(m.back().second, s.second);
            else
                m.push_back(s);
        return m;
    };
    Spans road, rails, guards[2];
    for (const Json& o : out[0]["children"]) {
        const std::string name = o["name"];
        const float z = o["position"][2];
        if (name.rfind("Road", 0) == 0 || name.rfind("Ramp", 0) == 0 || name.rfind("Belt", 0) == 0) {
            const float l = o["scale"][2];
            road.push_back({z - l / 2, z + l / 2});
        }
        if (name.rfind("Guard", 0) == 0) {
            // The solid part: a box just outside the road's edge, as long as its run.
            const Json* box = Component(o, "BoxCollider");
            ASSERT_NE(box, nullptr) << name;
            EXPECT_FALSE(box->at("fields").value("isTrigger", false)) << name;
            EXPECT_FALSE(o.contains("tag")) << name << " starts nothing when touched";
            const float x = o["position"][0], width = box->at("fields")["size"][0];
            EXPECT_NEAR(std::fabs(x) - width / 2, 4.0f, 1e-4f) << name << ": its inner face on the edge";
            const float along = box->at("fields")["size"][2].get<float>() *
                                std::cos(o["rotation"][0].get<float>() * 3.14159265f / 180) / 2;
            guards[x > 0].push_back({z - along, z + along});
        }
        if (name.rfind("Rail", 0) != 0) continue;
        const std::string mesh = (*Component(o, "MeshRenderer"))["fields"]["mesh"];
        const float metres = std::stof(mesh.substr(mesh.rfind('_') + 1));
        const float stretch = o["scale"][2], pitch = o["rotation"][0];
        // Whole pieces, from half to one and a half of their length (shorter on runs under 16 m).
        EXPECT_LT(stretch, 1.5f) << name;
        if (metres * stretch >= 16) {
            EXPECT_GE(stretch, 0.5f) << name;
        }
        const float along = metres * stretch * std::cos(pitch * 3.14159265f / 180) / 2;
        EXPECT_FLOAT_EQ(o["position"][0].get<float>(), 0.0f) << name << " on the road's middle";
        rails.push_back({z - along, z + along});
        EXPECT_EQ((*Component(o, "MeshRenderer"))["fields"]["castShadows"], false);
    }
    const Spans want = merged(road);
    ASSERT_EQ(want.size(), 3u) << "the road is cut by the gap and the pit";
    for (const Spans& got : {merged(rails), merged(guards[0]), merged(guards[1])}) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_NEAR(got[i].first, want[i].first, 1e-3f) << i;
            EXPECT_NEAR(got[i].second, want[i].second, 1e-3f) << i;
        }
    }
}

// A bike steered at either edge, on the flat or up a ramp, meets the rail and stays on the road.
TEST(CourseGenerator, RailsHoldABikeSteeredAtTheEdge) {
    Json objects;
    ASSERT_EQ(
        Build(
            R"({"straight": 60}, {"ramp": {"height": 4, "length": 40}}, {"straight": 80}, {"finish": "zone"})",
            objects),
        "");
    struct Case {
        float z, y, yaw;
    } cases[] = {{5, 0, 30}, {5, 0, -30}, {62, 0.2f, 25}, {62, 0.2f, -25}};
    for (const Case& c : cases) {
        test::World w([&](Scene& s) {
            ASSERT_EQ(SceneLoader::LoadJson({{"objects", objects}}, "test", s).message(), "");
        });
        w.runtime().FindPath("/Course07")->SetActive(true);
        GameObject* bike = BuildBike(w.scene(), BikeSettings{}, "Bike");
        bike->transform().SetPosition({0, c.y + 0.1f, c.z});
        bike->transform().SetEulerAngles({0, c.yaw, 0});
        auto* control = bike->GetComponent<BikeControl>();
        control->accelFwd = 0.6f;
        float lowest = 1e9f;
        for (int i = 0; i < 60 * 4; ++i) {
            w.Frame();
            const Vector3 p = bike->transform().position();
            const float road = p.z < 60 ? 0.0f : (p.z < 100 ? (p.z - 60) / 10 : 4.0f);
            lowest = std::min(lowest, p.y - road);
        }
        const Vector3 p = bike->transform().position();
        EXPECT_LT(std::fabs(p.x), 4.5f) << "yaw " << c.yaw << " from z " << c.z;
        EXPECT_GT(lowest, -1.0f) << "yaw " << c.yaw << " from z " << c.z << ": never fell off";
        EXPECT_GT(p.z, c.z + 10) << "yaw " << c.yaw << ": it rode on along the rail";
    }
}

// Nothing lies behind a course's start: a bike backing off the line, at full reverse, stops at
// the barrier across the road's end instead of dropping off the back.
TEST(CourseGenerator, ABikeBackingOffTheStartStopsAtTheBackWall) {
    Json objects;
    ASSERT_EQ(Build(R"({"straight": 40}, {"finish": "zone"})", objects), "");
    test::World w([&](Scene& s) {
        ASSERT_EQ(SceneLoader::LoadJson({{"objects", objects}}, "test", s).message(), "");
    });
    w.runtime().FindPath("/Course07")->SetActive(true);
    GameObject* bike = BuildBike(w.scene(), BikeSettings{}, "Bike");
    bike->transform().SetPosition({0, 0.1f, 0});
    auto* control = bike->GetComponent<BikeControl>();
    float lowest = 1e9f;
    for (int i = 0; i < 60 * 6; ++i) {
        control->accelBack = -1.0f;
        w.Frame();
        lowest = std::min(lowest, bike->transform().position().y);
    }
    const Vector3 p = bike->transform().position();
    EXPECT_GT(lowest, -0.5f) << "fell off the back";
    EXPECT_GT(p.z, -6.0f);
    EXPECT_LT(p.z, -3.0f) << "it did back up to the wall";
}

// A pit reads as a drop, not a jump: warning stripes across its edges (the near one only where no
// kicker covers it), down the face of the road beyond it, and a sign on each side of its near edge.
TEST(CourseGenerator, PitsCarryTheirWarnings) {
    struct Case {
        const char* lip;
        int bands;
    };
    for (const Case& c : {Case{R"({"ramp": {"height": 2}})", 2}, Case{R"({"kicker": {}})", 1}}) {
        SCOPED_TRACE(c.lip);
        Json out;
        ASSERT_EQ(
            Build(R"({"straight": 40}, )" + std::string(c.lip) + R"(, {"deadend": 6}, {"finish": "zone"})",
                  out),
            "");
        int bands = 0, faces = 0, signs = 0;
        float pitZ = 0;
        for (const Json& o : out[0]["children"]) {
            const std::string name = o["name"];
            if (name.rfind("DeadEnd", 0) == 0) pitZ = o["position"][2];
            bands += name.rfind("DropEdge", 0) == 0;
            faces += name.rfind("DropFace", 0) == 0;
            if (name.rfind("DropSign", 0) == 0) {
                ++signs;
                EXPECT_FLOAT_EQ(std::fabs(o["position"][0].get<float>()), 4.0f) << "on the road's edge";
                EXPECT_LT(o["position"][2].get<float>(), pitZ) << "before the pit";
            }
        }
        EXPECT_EQ(bands, c.bands);
        EXPECT_EQ(faces, 1);
        EXPECT_EQ(signs, 2);
    }
}

TEST(CourseGenerator, TakeoffsAreRiddenFastEnoughForTheGapAfterThem) {
    // A longer gap wants more speed; a lower landing less; a steeper lip carries further.
    EXPECT_LT(CourseGenerator::TakeoffSpeed(1.2f, 5, 8, -1.2f),
              CourseGenerator::TakeoffSpeed(1.2f, 5, 12, -1.2f));
    EXPECT_LT(CourseGenerator::TakeoffSpeed(1.2f, 5, 10, -3.0f),
              CourseGenerator::TakeoffSpeed(1.2f, 5, 10, -1.2f));
    EXPECT_LT(CourseGenerator::TakeoffSpeed(1.5f, 5, 12, 0), CourseGenerator::TakeoffSpeed(0.5f, 5, 12, 0));
    // The route asks the kicker, and the gap after it, for that speed.
    Json out;
    ASSERT_EQ(Build(R"({"straight": 40}, {"kicker": {"height": 1.2, "length": 5}}, {"gap": 10},
                       {"straight": 30}, {"finish": "zone"})",
                    out),
              "");
    const Json& route = (*Component(out[0], "CourseRoute"))["fields"]["stretches"];
    const float want = CourseGenerator::TakeoffSpeed(1.2f, 5, 10, -1.2f);
    ASSERT_EQ(route.size(), 5u);
    EXPECT_EQ(route[1]["kind"], "kicker");
    EXPECT_FLOAT_EQ(route[1]["speed"].get<float>(), want);
    EXPECT_EQ(route[2]["kind"], "gap");
    // Flat road before a lower landing is a take-off for its last metres only.
    ASSERT_EQ(
        Build(R"({"straight": 40}, {"gap": {"length": 4, "rise": -2}}, {"straight": 30}, {"finish": "zone"})",
              out),
        "");
    const Json& flat = (*Component(out[0], "CourseRoute"))["fields"]["stretches"];
    EXPECT_EQ(flat[0]["kind"], "road");
    EXPECT_EQ(flat[1]["kind"], "kicker");
    EXPECT_FLOAT_EQ(flat[1]["z1"].get<float>() - flat[1]["z0"].get<float>(), 8.0f);
}

CourseGenerator::Entry StageEntry() {
    CourseGenerator::Entry e = SkyEntry();
    e.course = "Stage04";
    e.checkpoints = "Stage04Checkpoints";
    e.controller = "/StageManager";
    e.camera = "/RideCamera";
    e.stage = true;
    return e;
}

// A stage course is one root holding its checkpoints; its finish and pits call the result relay,
// and its scripted volumes carry their flags, the ride camera and the relay.
TEST(CourseGenerator, StageCoursesReportToTheRelayAndCarryTheirScriptedVolumes) {
    Json out;
    ASSERT_EQ(Build(R"({"sidecam": {}}, {"checkpoint": {}}, {"breaker": {"count": 2}}, {"scenery": {}},
                       {"planes": {"count": 2}}, {"straight": 30}, {"flip": {}}, {"gap": 6}, {"straight": 20},
                       {"kicker": {}}, {"deadend": 5}, {"straight": 20}, {"finish": "zone"})",
                    out, StageEntry()),
              "");
    ASSERT_EQ(out.size(), 1u) << "no separate checkpoint set";
    std::map<std::string, int> volumes; // animPlay flag -> count
    std::vector<std::string> relayCalls;
    int checkpoints = 0;
    Walk(out[0], [&](const Json& o) {
        if (const Json* a = Component(o, "animPlay")) {
            const Json& f = (*a)["fields"];
            EXPECT_EQ(f["MyCamera"], "/RideCamera");
            EXPECT_EQ(f["gm"], "/StageManager");
            for (const char* flag : {"isFlip", "isdrag", "speedBreaker"})
                if (f.value(flag, false)) ++volumes[flag];
            if (f.contains("Anim")) {
                EXPECT_EQ(f["Anim"], "/Stage04/Windmill1/Sails");
                ++volumes["Anim"];
            }
        }
        if (const Json* t = Component(o, "TriggerEvent"))
            for (const Json& b : (*t)["fields"]["onEnter"]) {
                EXPECT_EQ(b["target"], "/StageManager");
                relayCalls.push_back(b["op"]);
            }
        if (Component(o, "checkpointEnter")) ++checkpoints;
        if (const Json* p = Component(o, "planesAnim")) {
            EXPECT_EQ((*p)["fields"]["plane_next"], "/Stage04/Flight1");
        }
        if (const Json* c = Component(o, "changeToRccCam")) {
            EXPECT_EQ((*c)["fields"]["rccCaaam"], "/RideCamera");
            EXPECT_EQ((*c)["fields"]["sideCam"], "/Stage04/SideCamera1");
        }
    });
    EXPECT_EQ(volumes["isFlip"], 1);
    EXPECT_EQ(volumes["speedBreaker"], 1);
    EXPECT_EQ(volumes["isdrag"], 2) << "after the speed breakers and after the windmill";
    EXPECT_EQ(volumes["Anim"], 1);
    EXPECT_EQ(checkpoints, 1);
    std::sort(relayCalls.begin(), relayCalls.end());
    EXPECT_EQ(relayCalls, (std::vector<std::string>{"levelComplete", "lvlFail"}));

    // The weather: a night course brings its own dark sky.
    const Json night =
        Json::parse(R"({"weather": "night", "segments": [{"straight": 30}, {"finish": "zone"}]})");
    Json lit = Json::array();
    ASSERT_TRUE(CourseGenerator::Build(night, StageEntry(), "night.json", lit));
    bool sky = false;
    Walk(lit[0], [&](const Json& o) { sky = sky || (Component(o, "Environment") && Component(o, "Light")); });
    EXPECT_TRUE(sky);
}

TEST(CourseGenerator, StagePiecesBelongToStageCourses) {
    Json out;
    for (const char* piece :
         {R"({"breaker": {}})", R"({"scenery": {}})", R"({"planes": {}})", R"({"sidecam": {}})"})
        EXPECT_NE(Build(std::string(piece) + R"(, {"finish": "zone"})", out).find("only stage courses"),
                  std::string::npos)
            << piece;
    const Json rainy = Json::parse(R"({"weather": "rain", "segments": [{"finish": "zone"}]})");
    EXPECT_FALSE(CourseGenerator::Build(rainy, SkyEntry(), "sky.json", out)) << "weather is a stage key";
    const Json storm = Json::parse(R"({"weather": "storm", "segments": [{"finish": "zone"}]})");
    EXPECT_NE(CourseGenerator::Build(storm, StageEntry(), "s.json", out).message().find("weather"),
              std::string::npos);
    // A stage entry names the ride camera; others do not.
    CourseGenerator::Entry e;
    Json entry = {{"file", "courses/stage/stage01.json"},
                  {"course", "Stage01"},
                  {"mode", "stage"},
                  {"controller", "/StageManager"}};
    EXPECT_NE(CourseGenerator::ReadEntry(entry, e).message().find("camera"), std::string::npos);
    entry["camera"] = "/RideCamera";
    EXPECT_TRUE(CourseGenerator::ReadEntry(entry, e));
    EXPECT_TRUE(e.stage);
}

TEST(CourseGenerator, RefusesBadCoursesWithTheSegmentAndKeyNamed) {
    struct Case {
        const char* segments;
        const char* error; // a piece of the message
    };
    const Case cases[] = {
        {R"({"straight": 30})", "the last segment must be the finish"},
        {R"({"finish": "zone"}, {"straight": 30})", "segment 2 (straight): the finish must be the last"},
        {R"({"loop": 30}, {"finish": "zone"})", "segment 1 (loop): unknown kind"},
        {R"({"straight": 30, "bomb": {}}, {"finish": "zone"})", "a segment has one kind"},
        {R"({"bomb": {"x": 2, "colour": "red"}}, {"finish": "zone"})",
         "segment 1 (bomb): unknown parameter \"colour\""},
        {R"({"bomb": {"x": 9}}, {"finish": "zone"})", "x: 9 is outside -4 .. 4"},
        {R"({"bomb": {"x": "left"}}, {"finish": "zone"})", "x: expected a number or a list of numbers"},
        {R"({"straight": -5}, {"finish": "zone"})", "length: expected 0.5 .. 2000 metres"},
        {R"({"straight": {}}, {"finish": "zone"})", "needs a length"},
        {R"({"ramp": {}}, {"finish": "zone"})", "segment 1 (ramp): needs \"height\""},
        {R"({"ramp": {"height": 5, "length": 4}}, {"finish": "zone"})", "steeper than 0.6 m per metre"},
        {R"({"gap": 10}, {"finish": "zone"})", "a gap must follow road"},
        {R"({"straight": 20}, {"gap": 8}, {"finish": "zone"})", "too long to jump"},
        {R"({"straight": 20}, {"kicker": {}}, {"gap": 60}, {"finish": "zone"})", "too long to jump"},
        {R"({"orbit": {}}, {"orbit": {}}, {"finish": "zone"})", "segment 2 (orbit): one orbit per course"},
        {R"({"timer": {}}, {"finish": "zone"})", "a time pickup needs the scene's \"timeNotice\""},
        {R"({"bar": {"script": "Rotation1", "speed": 30}}, {"finish": "zone"})",
         "Rotation1 and Rotation2 turn at 15"},
        {R"({"bar": {"script": "Spin"}}, {"finish": "zone"})", "script: expected one of"},
        {R"({"coins": {"count": 2.5}}, {"finish": "zone"})", "count: expected a whole number"},
        {R"({"finish": "line"})", "expected \"zone\" or \"trigger\""},
        {R"({"finish": {}})", "needs \"kind\""},
        {R"(40, {"finish": "zone"})", "segment 1: expected {\"<kind>\": ...}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segments);
        Json out;
        const std::string e = Build(c.segments, out);
        EXPECT_NE(e.find(c.error), std::string::npos) << e;
        EXPECT_EQ(e.rfind("test.json", 0), 0u) << "the file is named first: " << e;
        EXPECT_TRUE(out.empty()) << "nothing of a bad course is kept";
    }
}

TEST(CourseGenerator, RefusesBadSceneEntries) {
    const Json good = {{"generate", "course"}, {"file", "courses/sky/level01.json"},
                       {"course", "Course01"}, {"checkpoints", "Checkpoints01"},
                       {"mode", "sky"},        {"controller", "/GameManager"}};
    CourseGenerator::Entry e;
    ASSERT_EQ(CourseGenerator::ReadEntry(good, e).message(), "");
    EXPECT_FALSE(e.water);
    struct Case {
        const char* key;
        Json value; // null: leave the key out
        const char* error;
    };
    const Case cases[] = {
        {"mode", "space", "mode: expected \"sky\", \"water\" or \"stage\""},
        {"mode", nullptr, "needs \"mode\""},
        {"course", nullptr, "needs \"course\""},
        {"checkpoints", "Course01", "different names"},
        {"course", "A/B", "may not hold '/'"},
        {"controller", 3, "controller: expected a non-empty string"},
        {"flavour", "mint", "unknown key \"flavour\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Json entry = good;
        if (c.value.is_null())
            entry.erase(c.key);
        else
            entry[c.key] = c.value;
        EXPECT_NE(CourseGenerator::ReadEntry(entry, e).message().find(c.error), std::string::npos);
    }
    Json out = Json::array();
    Json missing = good;
    missing["file"] = "courses/sky/no-such-level.json";
    EXPECT_NE(CourseGenerator::Expand(missing, App::DefaultContentDir(), out)
                  .message()
                  .find("cannot open the course file"),
              std::string::npos);
}

// A course file nested without end, or a value of any size in a bad segment, gives a message of
// a line: the message used to print the whole value, which for deep nesting overflowed the stack.
TEST(CourseGenerator, BadValuesOfAnySizeGiveAShortMessage) {
    test::TempDir dir;
    std::filesystem::create_directories(dir / "courses");
    std::ofstream(dir / "courses" / "deep.json")
        << "[" << std::string(100000, '[') << std::string(100000, ']') << "]";
    Json entry = {{"generate", "course"}, {"file", "courses/deep.json"},
                  {"course", "Course01"}, {"checkpoints", "Checkpoints01"},
                  {"mode", "sky"},        {"controller", "/GameManager"}};
    Json out = Json::array();
    EXPECT_EQ(CourseGenerator::Expand(entry, dir.Path().string(), out).message(),
              "courses/deep.json: JSON nested deeper than 128 levels at line 1, column 129");
    entry["file"] = "/etc/passwd";
    EXPECT_EQ(CourseGenerator::Expand(entry, dir.Path().string(), out).message(),
              "\"/etc/passwd\" is not inside the content folder");
    std::string wide = "[1";
    for (int i = 0; i < 100000; ++i)
        wide += ",1";
    wide += "]";
    for (const std::string& segment : {wide, "{\"straight\": " + wide + "}"}) {
        const std::string e = Build("{\"straight\": 30}, " + segment + ", {\"finish\": \"zone\"}", out);
        EXPECT_NE(e.find("got [1,1,1"), std::string::npos) << e.substr(0, 300);
        EXPECT_LT(e.size(), 300u) << e.substr(0, 300);
    }
}

// A generated course loads into a scene of the registered types and, shown, starts moving.
TEST(CourseGenerator, LoadsAndItsObstaclesMoveOnceShown) {
    Json objects;
    ASSERT_EQ(
        Build(R"({"straight": 30}, {"bomb": {"x": 2}}, {"pendulum": {}}, {"bar": {}}, {"block": {"x": 2}},
                       {"belt": 20}, {"coins": {"count": 2}}, {"orbit": {"x": -2, "radius": 1.5}}, {"finish": "zone"})",
              objects),
        "");
    test::World w([&](Scene& s) {
        ASSERT_EQ(SceneLoader::LoadJson({{"objects", objects}}, "test", s).message(), "");
    });
    GameObject* course = w.runtime().FindPath("/Course07");
    ASSERT_NE(course, nullptr);
    EXPECT_FALSE(course->activeSelf());
    auto* route = course->GetComponent<CourseRoute>();
    ASSERT_NE(route, nullptr);
    std::vector<Transform*> moving;
    for (const RouteObstacle& o : route->obstacles)
        if (o.kind != ObstacleKind::Static) {
            ASSERT_TRUE(o.object) << KindName(o.kind);
            moving.push_back(&o.object->transform());
        }
    ASSERT_EQ(moving.size(), 3u);
    std::vector<Quaternion> rotations;
    std::vector<Vector3> positions;
    for (Transform* t : moving) {
        rotations.push_back(t->rotation());
        positions.push_back(t->position());
    }
    w.Frames(30, 0.02f); // hidden: everything stands still
    for (std::size_t i = 0; i < moving.size(); ++i)
        EXPECT_EQ(Vector3::Distance(moving[i]->position(), positions[i]), 0.0f);
    course->SetActive(true);
    w.Frames(30, 0.02f);
    EXPECT_GT(Quaternion::Angle(moving[0]->rotation(), rotations[0]), 1.0f); // the pendulum swings
    EXPECT_GT(Quaternion::Angle(moving[1]->rotation(), rotations[1]), 1.0f); // the bar turns
    EXPECT_NEAR(positions[2].z - moving[2]->position().z, 3.0f, 0.2f);       // 5 m/s toward the rider
    // The circler goes round its own bomb (the course's first), not the one laid before it.
    const Transform* bomb = course->transform().children()[0];
    const Transform* circler = course->transform().children()[1];
    ASSERT_EQ(circler->gameObject().name(), "Orbiter1");
    const Vector3 d = circler->position() - bomb->position();
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), 1.5f, 1e-3f);
    EXPECT_GT(std::fabs(d.z), 0.5f) << "it has gone round";
}

// ---------------------------------------------------------------------------------------------
// The shipped courses

struct Shipped {
    std::string mode;
    int level;
    Json doc;
    Json out;
};

std::vector<Shipped> LoadShipped() {
    std::vector<Shipped> all;
    for (const char* mode : {"sky", "water"}) {
        const int levels = std::string(mode) == "sky" ? 30 : 10;
        for (int i = 1; i <= levels; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "level%02d.json", i);
            const auto path = std::filesystem::path(App::DefaultContentDir()) / "courses" / mode / name;
            Shipped s{mode, i, Json::parse(ReadFile(path), nullptr, false), Json::array()};
            EXPECT_FALSE(s.doc.is_discarded()) << path;
            CourseGenerator::Entry e = std::string(mode) == "water" ? WaterEntry() : SkyEntry();
            EXPECT_EQ(CourseGenerator::Build(s.doc, e, path.string(), s.out).message(), "");
            all.push_back(std::move(s));
        }
    }
    return all;
}

float CourseLength(const Shipped& s) {
    const Json& st = (*Component(s.out[0], "CourseRoute"))["fields"]["stretches"];
    return st.back()["z1"];
}

TEST(ShippedCourses, EveryCourseHasCheckpointsAndOneFinish) {
    for (const Shipped& s : LoadShipped()) {
        SCOPED_TRACE(s.mode + " " + std::to_string(s.level));
        ASSERT_EQ(s.out.size(), 2u);
        EXPECT_GE(s.out[1]["children"].size(), 1u);
        int finishes = 0;
        Walk(s.out[0], [&](const Json& o) {
            finishes +=
                (o.contains("tag") && o["tag"] == "Finish") || Component(o, "LevelComplete") != nullptr;
        });
        EXPECT_EQ(finishes, 1);
    }
}

TEST(ShippedCourses, TogetherTheyUseEveryPieceAndEveryMovingScript) {
    std::set<std::string> kinds, scripts;
    for (const Shipped& s : LoadShipped()) {
        for (const Json& seg : s.doc["segments"])
            for (auto it = seg.begin(); it != seg.end(); ++it)
                kinds.insert(s.mode + ":" + it.key());
        Walk(s.out[0], [&](const Json& o) {
            if (o.contains("components"))
                for (const Json& c : o["components"])
                    scripts.insert(c["type"].get<std::string>());
        });
    }
    for (const char* k :
         {"straight", "ramp", "kicker", "gap", "deadend", "bomb", "hurdle", "barrel", "pendulum", "swing",
          "bar", "block", "belt", "orbit", "coins", "checkpoint", "finish"})
        EXPECT_TRUE(kinds.count(std::string("sky:") + k) || kinds.count(std::string("water:") + k)) << k;
    for (const char* k : {"timer", "flip", "barrel"})
        EXPECT_TRUE(kinds.count(std::string("water:") + k)) << k;
    for (const char* t : {"Pendulum", "vPendulum", "RotatingBar", "Rotate", "Rotation1", "Rotation2",
                          "BomdRotate", "Move", "MovingMesh", "coinRoutaion", "TimerSet", "LevelComplete"})
        EXPECT_TRUE(scripts.count(t)) << t;
}

// A level scene opens with the stored level's course built and the others as data; built on
// demand, every course of both scenes is whole.
TEST(ShippedCourses, ALevelSceneBuildsTheCourseItOpensAndTheRestWhenAsked) {
    struct Case {
        const char* scene;
        const char* levelKey;
        int courses;
    };
    for (const Case& c : {Case{"SkyLevel", "level", 30}, Case{"WaterLevel", "clevel", 10}}) {
        SCOPED_TRACE(c.scene);
        AppOptions options;
        options.memoryStore = true;
        App app(options);
        PrefStore::SetInt(c.levelKey, 2);
        Runtime& rt = app.runtime();
        ASSERT_EQ(rt.LoadNow(rt.buildList().IndexOf(c.scene)), "");
        for (int i = 0; i < 3; ++i)
            rt.Frame(0.02f);
        auto built = [&](int level) {
            char course[32], checkpoints[32];
            std::snprintf(course, sizeof course, "/Course%02d", level);
            std::snprintf(checkpoints, sizeof checkpoints, "/Checkpoints%02d", level);
            GameObject* a = rt.FindPath(course);
            GameObject* b = rt.FindPath(checkpoints);
            EXPECT_TRUE(a && b) << course;
            return a && b && a->transform().childCount() > 0 && b->transform().childCount() > 0 &&
                   a->GetComponent<CourseRoute>() != nullptr;
        };
        for (int level = 1; level <= c.courses; ++level)
            EXPECT_EQ(built(level), level == 3) << level;
        EXPECT_TRUE(rt.FindPath("/Course03")->activeInHierarchy());
        ASSERT_EQ(SceneLoader::BuildDeferred(rt.activeScene()).message(), "");
        for (int level = 1; level <= c.courses; ++level)
            EXPECT_TRUE(built(level)) << level;
        EXPECT_FALSE(rt.FindPath("/Course01")->activeSelf()) << "built, not shown";
    }
}

TEST(ShippedCourses, EachLadderGrowsHarder) {
    const std::vector<Shipped> all = LoadShipped();
    for (const char* mode : {"sky", "water"}) {
        SCOPED_TRACE(mode);
        // Length and the count of hazards and gates, level by level: the last third outdoes the
        // first third on both.
        std::vector<float> length, hazards;
        for (const Shipped& s : all) {
            if (s.mode != mode) continue;
            length.push_back(CourseLength(s));
            hazards.push_back(
                static_cast<float>((*Component(s.out[0], "CourseRoute"))["fields"]["obstacles"].size()));
        }
        const std::size_t third = length.size() / 3;
        auto mean = [&](const std::vector<float>& v, std::size_t from, std::size_t to) {
            float sum = 0;
            for (std::size_t i = from; i < to; ++i)
                sum += v[i];
            return sum / static_cast<float>(to - from);
        };
        EXPECT_GT(mean(length, length.size() - third, length.size()), 1.3f * mean(length, 0, third));
        EXPECT_GT(mean(hazards, hazards.size() - third, hazards.size()), 1.5f * mean(hazards, 0, third));
    }
}

} // namespace
} // namespace rb
