// Physics step costs: a course-sized world (a bike, 500 static pieces, 20 trigger volumes) beside
// a bare Bullet world with the same shapes and Bullet's default settings, stepped in the same run
// (goal: ours at most 1.0x the bare one: static pieces cost us nothing per step); and one full
// fixed step (controller and world) with the bike alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "BenchMain.h"
#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/World.h"

namespace rb::bench {
namespace {

// Pieces in a line along z, as a course lays them out: road slabs, ramps and posts.
void BuildCourse(test::World& w, int pieces, int triggers) {
    GameObject* course = w.Create("Course");
    for (int i = 0; i < pieces; ++i) {
        GameObject* o = w.Create("Piece" + std::to_string(i), course);
        const float z = static_cast<float>(i) * 4.0f;
        switch (i % 3) {
        case 0:
            o->transform().SetPosition({0, -0.5f, z});
            o->transform().SetLocalScale({8, 1, 4});
            o->AddComponent<BoxCollider>();
            break;
        case 1:
            o->transform().SetPosition({5, 0.5f, z});
            o->transform().SetLocalScale({2, 1, 3});
            o->AddComponent<MeshCollider>()->mesh = "ramp";
            break;
        default:
            o->transform().SetPosition({-5, 1, z});
            o->AddComponent<CapsuleCollider>();
            break;
        }
    }
    for (int i = 0; i < triggers; ++i) {
        GameObject* o = w.Create("Trigger" + std::to_string(i), course);
        o->transform().SetPosition({0, 1, static_cast<float>(i) * 100.0f + 50.0f});
        auto* box = o->AddComponent<BoxCollider>();
        box->size = {8, 3, 1};
        box->isTrigger = true;
    }
}

struct CourseWorld {
    test::World w;
    GameObject* bike;
    explicit CourseWorld(bool course) {
        if (course) {
            BuildCourse(w, 500, 20);
        } else {
            GameObject* ground = w.Create("Ground");
            ground->transform().SetPosition({0, -0.5f, 2000});
            ground->transform().SetLocalScale({100, 1, 5000});
            // A triangle mesh: rays against kilometre-long convex boxes lose precision.
            ground->AddComponent<MeshCollider>()->mesh = "box";
        }
        bike = BuildBike(w.scene(), BikeSettings{}, "Bike");
        bike->transform().SetPosition({0, 0.2f, 2});
        w.Frames(30); // settled, everything has joined the world
        Time::deltaTime = Time::fixedDeltaTime;
    }
};

void BM_CourseStep(benchmark::State& state) {
    CourseWorld cw(true);
    BareBulletWorld bare(cw.w.physics());
    using Clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        cw.w.physics().FixedStep(Time::fixedDeltaTime);
        auto t1 = Clock::now();
        bare.Step(Time::fixedDeltaTime);
        auto t2 = Clock::now();
        ours += std::chrono::duration<double, std::micro>(t1 - t0).count();
        theirs += std::chrono::duration<double, std::micro>(t2 - t1).count();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["ours_us"] = ours / n;
    state.counters["bare_us"] = theirs / n;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
    state.counters["objects"] = static_cast<double>(cw.w.physics().objectCount());
    state.counters["bare_objects"] = static_cast<double>(bare.objectCount());
}

void BM_BikeAloneStep(benchmark::State& state) {
    CourseWorld cw(false);
    auto* control = cw.bike->GetComponent<BikeControl>();
    control->accelFwd = 1.0f;
    for (auto _ : state) {
        Time::deltaTime = Time::fixedDeltaTime;
        control->FixedUpdate();
        cw.w.physics().FixedStep(Time::fixedDeltaTime);
    }
    state.counters["speed"] = control->speed;
    state.counters["z"] = cw.bike->transform().position().z;
    state.counters["wheels"] = control->wheelsOnGround();
}

} // namespace
} // namespace rb::bench

int main(int argc, char** argv) {
    return rb::bench::Main(argc, argv, [](bool smoke) {
        auto* a = benchmark::RegisterBenchmark("BM_CourseStep", rb::bench::BM_CourseStep);
        auto* b = benchmark::RegisterBenchmark("BM_BikeAloneStep", rb::bench::BM_BikeAloneStep);
        if (smoke) {
            a->Iterations(3);
            b->Iterations(3);
        } else {
            a->MinTime(0.5);
            b->Iterations(2000);
        }
    });
}
