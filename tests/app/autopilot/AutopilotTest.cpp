// The autopilot: its predictions of the moving obstacles against their real motion, the level
// argument of `autoplay`, and a ride of every shipped course of both ladders.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/autopilot/Autopilot.h"
#include "app/autopilot/Autoplay.h"
#include "course/CourseGenerator.h"
#include "course/CourseRoute.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"
#include "support/World.h"

namespace rb {
namespace {

// A course of the generator's in a fixture scene, shown (the level controller would show it).
struct CourseWorld {
    test::World w;
    CourseRoute* route = nullptr;

    explicit CourseWorld(const std::string& segments)
        : w([segments](Scene& s) {
              CourseGenerator::Entry e;
              e.course = "Course";
              e.checkpoints = "Checkpoints";
              e.controller = "/GameManager";
              Json objects = Json::array();
              const std::string error = CourseGenerator::Build(Json::parse("{\"segments\": [" + segments +
                                                                           ", {\"finish\": \"zone\"}]}"),
                                                               e, "test", objects)
                                            .message();
              ASSERT_EQ(error, "");
              ASSERT_EQ(SceneLoader::LoadJson({{"objects", objects}}, "test", s).message(), "");
          }) {
        GameObject* course = w.runtime().FindPath("/Course");
        course->SetActive(true);
        route = course->GetComponent<CourseRoute>();
    }
};

TEST(AutopilotPrediction, FollowsEveryMovingObstacleAhead) {
    struct Case {
        const char* segment;
        ObstacleKind kind;
    };
    const Case cases[] = {
        {R"({"pendulum": {}})", ObstacleKind::Pendulum}, // the defaults
        {R"({"pendulum": {"speed": 2.4, "angle": 70, "phase": 1.3}})",
         ObstacleKind::Pendulum},                                             // quick, part swing, late start
        {R"({"bar": {"speed": 60}})", ObstacleKind::Bar},                     // RotatingBar
        {R"({"bar": {"speed": -80}})", ObstacleKind::Bar},                    // the other way round
        {R"({"bar": {"script": "Rotate", "speed": 50}})", ObstacleKind::Bar}, // Rotate: yAmount 5
        {R"({"bar": {"script": "Rotation1"}})", ObstacleKind::Bar},           // world z, +15 a second
        {R"({"bar": {"script": "Rotation2"}})", ObstacleKind::Bar},           // world z, -15 a second
        {R"({"block": {"x": 2}})", ObstacleKind::Block},                      // drifts toward the rider
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.segment);
        CourseWorld cw(std::string(R"({"straight": 20}, )") + c.segment);
        ASSERT_NE(cw.route, nullptr);
        const RouteObstacle* o = nullptr;
        for (const RouteObstacle& x : cw.route->obstacles)
            if (x.kind == c.kind) o = &x;
        ASSERT_NE(o, nullptr);
        cw.w.Frames(7, 0.02f); // under way, mid-phase
        // Predicted 0.5 s and 1.3 s ahead, then compared with where the part is by then.
        const float taus[] = {0.5f, 1.3f};
        Vector3 predicted[2];
        for (int i = 0; i < 2; ++i) {
            if (o->kind == ObstacleKind::Pendulum) predicted[i] = Autopilot::PendulumBall(*o, taus[i]);
            if (o->kind == ObstacleKind::Bar) predicted[i] = Autopilot::BarDirection(*o, taus[i]);
            if (o->kind == ObstacleKind::Block) predicted[i] = Autopilot::BlockCentre(*o, taus[i]);
        }
        int done = 0;
        for (int i = 0; i < 2; ++i) {
            const int frames = static_cast<int>(std::lround(taus[i] / 0.02f)) - done;
            cw.w.Frames(frames, 0.02f);
            done += frames;
            const Transform& t = o->object->transform();
            Vector3 actual = t.position();
            if (o->kind == ObstacleKind::Pendulum) actual = t.Find("Ball")->position();
            if (o->kind == ObstacleKind::Bar) actual = t.rotation() * Vector3::right();
            EXPECT_LT(Vector3::Distance(predicted[i], actual), 0.02f)
                << "at " << taus[i] << " s: predicted (" << predicted[i].x << ", " << predicted[i].y << ", "
                << predicted[i].z << "), actual (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
        }
    }
}

TEST(AutoplayLevel, ReadsModeAndLevelAsThePlayerSeesThem) {
    struct Case {
        const char* text;
        bool ok;
        bool water;
        int level;
    };
    const Case cases[] = {
        {"sky:1", true, false, 1},     // the first of the ladder
        {"sky:30", true, false, 30},   // the last Sky level
        {"water:10", true, true, 10},  // the last Water level
        {"sky:0", false, false, 0},    // levels count from 1
        {"sky:31", false, false, 0},   // beyond the Sky ladder
        {"water:11", false, false, 0}, // beyond the Water ladder
        {"sea:1", false, false, 0},    // no such mode
        {"sky:", false, false, 0},     // no number
        {"sky:2x", false, false, 0},   // not a number
        {"sky", false, false, 0},      // no level at all
        {"sky:-1", false, false, 0},   // negative
        {"stage:15", true, false, 15}, // the last stage of the stage build
        {"stage:16", false, false, 0}, // beyond the stages
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        AutoplayRequest r;
        const std::string e = ParseAutoplayLevel(c.text, r);
        EXPECT_EQ(e.empty(), c.ok) << e;
        if (c.ok) {
            EXPECT_EQ(r.water, c.water);
            EXPECT_EQ(r.level, c.level);
        }
    }
}

// Every shipped course, ridden by the autopilot in the level scene it ships in, with each of the
// garage's vehicles: completed, paid, and in Water mode over the finish before the level's
// countdown would have run out, counted from the level's open and without the time pickups' extra
// seconds.
struct Level {
    bool water;
    int level;
};
void PrintTo(const Level& l, std::ostream* out) {
    *out << (l.water ? "water:" : "sky:") << l.level;
}

class ShippedCourse : public ::testing::TestWithParam<Level> {};

TEST_P(ShippedCourse, TheAutopilotCompletesItOnEveryBike) {
    const Level l = GetParam();
    Debug::SetEcho(false);
    static constexpr float kCountdown[10] = {30, 40, 50, 55, 60, 65, 65, 70, 70, 75};
    for (int bike = 0; bike < kVehicles; ++bike) {
        SCOPED_TRACE("bike " + std::to_string(bike));
        AppOptions options;
        options.memoryStore = true;
        App app(options);
        PrefStore::SetInt(keys::SelectedCar, bike);
        AutoplayRequest request;
        request.water = l.water;
        request.level = l.level;
        const AutoplayResult r = RideLevel(app, request);
        ASSERT_EQ(r.error, "");
        EXPECT_TRUE(r.complete) << AutoplayLine(request, r);
        EXPECT_EQ(r.coinsAfter - r.coinsBefore, 50 * l.level);
        ASSERT_GE(r.finishTime, 0);
        if (l.water) {
            EXPECT_LT(r.finishTime, kCountdown[l.level - 1]) << "over the line after the countdown ran out";
            EXPECT_EQ(r.revives, 0) << "rode into the water on the way";
        }
    }
}

std::vector<Level> AllLevels() {
    std::vector<Level> all;
    for (int i = 1; i <= 30; ++i)
        all.push_back({false, i});
    for (int i = 1; i <= 10; ++i)
        all.push_back({true, i});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Ladders, ShippedCourse, ::testing::ValuesIn(AllLevels()),
                         [](const ::testing::TestParamInfo<Level>& info) {
                             return std::string(info.param.water ? "Water" : "Sky") +
                                    (info.param.level < 10 ? "0" : "") + std::to_string(info.param.level);
                         });

} // namespace
} // namespace rb
