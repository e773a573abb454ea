// Rigid bodies, colliders, trigger and contact reports, ray casts, constraints and drag.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Time.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/internal/WorldImpl.h"
#include "support/World.h"

namespace rb {
namespace {

// Counts the physics callbacks its object receives, with the other object's name.
struct Recorder : Component {
    int collisions = 0, enters = 0, stays = 0, exits = 0;
    std::vector<std::string> log;
    void OnCollisionEnter(const Collision& c) override {
        ++collisions;
        log.push_back("collision " + c.gameObject->name());
    }
    void OnTriggerEnter(GameObject& o) override {
        ++enters;
        log.push_back("enter " + o.name());
    }
    void OnTriggerStay(GameObject&) override { ++stays; }
    void OnTriggerExit(GameObject& o) override {
        ++exits;
        log.push_back("exit " + o.name());
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    test::World w;

    GameObject* StaticBox(const std::string& name, Vector3 at, Vector3 size, bool trigger = false) {
        GameObject* o = w.Create(name);
        o->transform().SetPosition(at);
        auto* c = o->AddComponent<BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return o;
    }
    Rigidbody* Ball(const std::string& name, Vector3 at, bool gravity = true) {
        GameObject* o = w.Create(name);
        o->transform().SetPosition(at);
        o->AddComponent<SphereCollider>()->radius = 0.5f;
        auto* rb = o->AddComponent<Rigidbody>();
        rb->useGravity = gravity;
        return rb;
    }
    // Whole physics steps: frames of exactly one fixed step.
    void Steps(int n) { w.Frames(n, Time::fixedDeltaTime); }
};

TEST_F(PhysicsTest, BodyPassingThroughATriggerEntersStaysAndExitsOnce) {
    auto* trigger = StaticBox("Gate", {0, 0, 0}, {2, 2, 2}, true)->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {0, 0, -5}, false);
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    ball->SetVelocity({0, 0, 5});
    w.RunFor(2.5f);
    EXPECT_EQ(trigger->enters, 1);
    EXPECT_EQ(trigger->exits, 1);
    // Overlapping while the centre is within 1.5 m of the gate's: 3 m at 5 m/s, 30 steps.
    EXPECT_NEAR(trigger->stays, 30, 3);
    EXPECT_EQ(ballLog->enters, 1);
    EXPECT_EQ(ballLog->exits, 1);
    EXPECT_EQ(trigger->log.front(), "enter Ball");
    EXPECT_EQ(ballLog->log.front(), "enter Gate");
    EXPECT_EQ(trigger->collisions, 0) << "triggers never push or report contacts";
    EXPECT_NEAR(ball->position().z, 7.5f, 0.1f) << "a trigger does not slow a body";
}

TEST_F(PhysicsTest, BodyRestingInsideATriggerStaysEveryStep) {
    auto* trigger = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Ball("Ball", {0, 0, 0}, false);
    Steps(50);
    EXPECT_EQ(trigger->enters, 1);
    EXPECT_EQ(trigger->exits, 0);
    EXPECT_GE(trigger->stays, 48);
    EXPECT_LE(trigger->stays, 49);
}

TEST_F(PhysicsTest, BodyDeactivatedOrDestroyedInsideATriggerLeavesIt) {
    auto* trigger = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Rigidbody* a = Ball("A", {-1, 0, 0}, false);
    Rigidbody* b = Ball("B", {1, 0, 0}, false);
    Steps(5);
    ASSERT_EQ(trigger->enters, 2);
    a->gameObject().SetActive(false);
    Steps(1);
    EXPECT_EQ(trigger->exits, 1);
    EXPECT_EQ(trigger->log.back(), "exit A");
    Destroy(&b->gameObject());
    Steps(1);
    EXPECT_EQ(trigger->exits, 2);
    EXPECT_EQ(trigger->log.back(), "exit B");
    const int stays = trigger->stays;
    Steps(10);
    EXPECT_EQ(trigger->stays, stays) << "nothing is inside any more";
    // Back again: a fresh entry.
    a->gameObject().SetActive(true);
    Steps(2);
    EXPECT_EQ(trigger->enters, 3);
}

TEST_F(PhysicsTest, TriggerDeactivatedAroundABodyReportsTheExitToTheBody) {
    GameObject* zone = StaticBox("Zone", {0, 0, 0}, {4, 4, 4}, true);
    auto* ball = Ball("Ball", {0, 0, 0}, false)->gameObject().AddComponent<Recorder>();
    Steps(3);
    zone->SetActive(false);
    Steps(2);
    EXPECT_EQ(ball->enters, 1);
    EXPECT_EQ(ball->exits, 1);
}

TEST_F(PhysicsTest, CollisionEnterComesOncePerStartOfContact) {
    auto* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10})->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    auto* ballLog = ball->gameObject().AddComponent<Recorder>();
    w.RunFor(3.0f);
    EXPECT_EQ(ground->collisions, 1);
    EXPECT_EQ(ballLog->collisions, 1);
    EXPECT_EQ(ballLog->log.front(), "collision Ground");
    EXPECT_NEAR(ball->position().y, 0.5f, 0.05f) << "resting on the ground";
    // Lifted off and dropped again: a second start of contact.
    ball->transform().SetPosition({0, 2, 0});
    ball->SetVelocity({});
    w.RunFor(2.0f);
    EXPECT_EQ(ballLog->collisions, 2);
}

TEST_F(PhysicsTest, RaycastHonoursTheLayerMaskAndSkipsTriggers) {
    GameObject* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 1});
    wall->SetLayer(8);
    GameObject* fog = StaticBox("Fog", {0, 0, 2}, {2, 2, 1}, true);
    fog->SetLayer(8);
    Steps(1);
    struct Row {
        int mask;
        bool hits;
        const char* why;
    } rows[] = {
        {1 << 8, true, "the wall's layer"},
        {Physics::AllLayers, true, "every layer"},
        {1 << 9, false, "another layer"},
        {0, false, "an empty mask never hits"},
    };
    for (const Row& r : rows) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, r.mask, hit), r.hits) << r.why;
        if (r.hits) {
            EXPECT_NEAR(hit.distance, 4.5f, 1e-3f) << r.why;
            EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
            EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
            EXPECT_EQ(hit.gameObject, wall) << "the trigger in front is skipped";
        }
    }
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f, Physics::AllLayers, hit)) << "too short";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, hit,
                                 QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.gameObject, fog);
}

// A vehicle's wheel rays test the pieces gathered near their first ray of the step and find what
// a ray cast through the whole world finds; triggers (coins) and the vehicle itself never block one.
TEST_F(PhysicsTest, WheelRaysNearTheVehicleFindWhatAWorldRayFinds) {
    using namespace physics_internal;
    GameObject* road = StaticBox("Road", {0, -0.5f, 0}, {8, 1, 20});
    StaticBox("Ramp", {0, 0, 14}, {8, 1, 8}); // overlaps the road's end, a little higher
    GameObject* coin = StaticBox("Coin", {0, 0.5f, 1}, {1, 1, 1}, true);
    StaticBox("Far", {0, -0.5f, 500}, {8, 1, 8});
    Rigidbody* bike = Ball("Bike", {0, 0.6f, 0}, false);
    Steps(1);
    WorldImpl& impl = w.physics().impl();
    NearPieces near;
    struct Ray {
        Vector3 from, to;
        const char* what;
    };
    const Ray rays[] = {
        {{0, 1, 0}, {0, -1, 0}, "under the bike, through its own ball"},
        {{0, 1, 1}, {0, -1, 1}, "through the coin"},
        {{3.9f, 1, 1.3f}, {3.9f, -1, 1.3f}, "at the road's edge"},
        {{10, 1, 0}, {10, -1, 0}, "off the road"},
        {{0, 2, 10.2f}, {0, -1, 10.2f}, "where the ramp overlaps the road"},
        {{0, 1, 500}, {0, -1, 500}, "far away: gathered afresh"},
        {{0, 1, 0.2f}, {0, -1, 0.2f}, "back again"},
    };
    for (int step = 0; step < 2; ++step) {
        for (const Ray& r : rays) {
            SCOPED_TRACE(std::string(r.what) + (step ? ", after the road moved" : ""));
            RaycastHit a, b;
            const bool world =
                RayCast(impl, ToBt(r.from), ToBt(r.to), Physics::DefaultRaycastLayers, false, bike, a);
            const bool nearby = RayCastNear(impl, ToBt(r.from), ToBt(r.to), 2.5f,
                                            Physics::DefaultRaycastLayers, bike, near, b);
            ASSERT_EQ(nearby, world);
            if (!world) continue;
            EXPECT_EQ(b.gameObject, a.gameObject);
            EXPECT_EQ(b.distance, a.distance);
            EXPECT_EQ(b.normal, a.normal);
            EXPECT_NE(b.gameObject, coin);
            EXPECT_NE(b.rigidbody, bike);
        }
        road->transform().SetPosition({0, -0.3f, 0}); // the next step sees it moved
        Steps(1);
    }
}

// A short ray cast through the pieces in its box finds what a ray through the whole world finds,
// also right after pieces joined and left the world with no step between.
TEST_F(PhysicsTest, RaycastSolidsFindsWhatRaycastFinds) {
    StaticBox("Road", {0, -0.5f, 0}, {8, 1, 20});
    StaticBox("Wall", {0, 2, -4}, {8, 4, 0.2f});
    StaticBox("Coin", {0, 1.5f, -2}, {1, 1, 1}, true);
    GameObject* post = StaticBox("Post", {2, 1.5f, -2}, {0.3f, 3, 0.3f});
    post->SetLayer(8);
    Rigidbody* bike = Ball("Bike", {0, 0.6f, 0}, false);
    Steps(1);
    struct Ray {
        Vector3 from, dir;
        float length;
        int mask;
        const char* what;
    };
    const Ray rays[] = {
        {{0, 1, 0}, {0, 0.34f, -0.94f}, 5, Physics::DefaultRaycastLayers, "back and up into the wall"},
        {{0, 1, 0}, {0, 0.34f, -0.94f}, 3, Physics::DefaultRaycastLayers, "short of the wall, past the coin"},
        {{2, 1, 0}, {0, 0, -1}, 5, Physics::AllLayers, "into the post"},
        {{2, 1, 0}, {0, 0, -1}, 5, 1, "the post off the mask"},
        {{0, 3, 0}, {0, -1, 0}, 5, Physics::DefaultRaycastLayers, "down through the bike's ball"},
        {{0, 1, 0}, {0, 0, 1}, 5, Physics::DefaultRaycastLayers, "along the road, clear"},
        {{0, 1, 0}, {0, 0, -1}, 5, 0, "an empty mask"},
    };
    auto same = [&](const char* when) {
        for (const Ray& r : rays) {
            SCOPED_TRACE(std::string(r.what) + ", " + when);
            RaycastHit a, b;
            const bool world = Physics::Raycast(r.from, r.dir, r.length, r.mask, a);
            ASSERT_EQ(Physics::RaycastSolids(r.from, r.dir, r.length, r.mask, b), world);
            if (!world) continue;
            EXPECT_EQ(b.gameObject, a.gameObject);
            EXPECT_EQ(b.distance, a.distance);
            EXPECT_EQ(b.normal, a.normal);
        }
    };
    same("after a step");
    // Past a body's own colliders: the bike's ball is not met, the road under it is.
    RaycastHit hit;
    ASSERT_TRUE(Physics::RaycastSolids({0, 3, 0}, {0, -1, 0}, 5, Physics::DefaultRaycastLayers, hit, bike));
    EXPECT_EQ(hit.gameObject->name(), "Road");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-3f);
    GameObject* gate = StaticBox("Gate", {0, 1, 2}, {8, 2, 0.2f});
    post->SetActive(false);
    same("a piece joined and another left since the step");
    gate->SetActive(false);
    same("and gone again");
}

TEST_F(PhysicsTest, ScriptMovesOfTransformsMoveStaticPiecesAndBodies) {
    GameObject* wall = StaticBox("Wall", {0, 0, 5}, {2, 2, 1});
    Rigidbody* ball = Ball("Ball", {0, 10, 0}, false);
    Steps(1);
    wall->transform().SetPosition({0, 0, 8});
    ball->transform().SetPosition({3, 0, 0});
    Steps(1);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.distance, 7.5f, 1e-3f);
    EXPECT_NEAR(ball->position().x, 3.0f, 1e-4f);
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 1e-4f);
}

// Pieces that have been away, have been rebuilt or have lost their body, and pieces that joined
// late, are watched for script moves like any other.
TEST_F(PhysicsTest, StaticPiecesFollowScriptMovesAfterLeavingAndRejoining) {
    struct Case {
        const char* what;
        std::function<void(GameObject&wall)> away, back;
    };
    auto box = [](GameObject& g) { return g.GetComponent<BoxCollider>(); };
    const Case cases[] = {
        {"re-enabled", [&](GameObject& g) { box(g)->SetEnabled(false); },
         [&](GameObject& g) { box(g)->SetEnabled(true); }},
        {"re-activated", [](GameObject& g) { g.SetActive(false); }, [](GameObject& g) { g.SetActive(true); }},
        {"switched to trigger and back", [&](GameObject& g) { box(g)->isTrigger = true; },
         [&](GameObject& g) { box(g)->isTrigger = false; }},
        {"its body removed", [](GameObject& g) { g.AddComponent<Rigidbody>()->isKinematic = true; },
         [](GameObject& g) { Destroy(g.GetComponent<Rigidbody>()); }},
    };
    // Each case on its own line of x, 20 m apart; rays run along z.
    float x = 0;
    for (const Case& c : cases) {
        GameObject* wall = StaticBox("Wall", {x, 0, 5}, {2, 2, 1});
        Steps(1);
        c.away(*wall);
        Steps(1);
        c.back(*wall);
        Steps(1);
        GameObject* late = StaticBox("Late", {x + 5, 0, 0}, {1, 1, 1});
        Steps(1);
        for (float z : {8.0f, 12.0f}) {
            wall->transform().SetPosition({x, 0, z});
            late->transform().SetPosition({x, 0, z - 4.0f});
            Steps(1);
            RaycastHit hit;
            ASSERT_TRUE(Physics::Raycast({x, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, hit)) << c.what;
            EXPECT_NEAR(hit.distance, z - 4.5f, 1e-3f) << c.what << " joined late";
            ASSERT_TRUE(Physics::Raycast({x, 0, 20}, {0, 0, -1}, 20.0f, Physics::AllLayers, hit)) << c.what;
            EXPECT_NEAR(hit.distance, 20.0f - z - 0.5f, 1e-3f) << c.what;
        }
        x += 20;
    }
}

// A piece a script slides a little every step keeps a roomier broadphase box than itself; reports
// and rays must still follow the piece's own shape, to the step.
TEST_F(PhysicsTest, PiecesSlidEveryStepReportAndBlockRaysByTheirShapes) {
    GameObject* gate = StaticBox("Gate", {-5, 0, 0}, {2, 2, 2}, true);
    auto* log = gate->AddComponent<Recorder>();
    Ball("Ball", {0, 0, 0}, false);
    // 4 cm a step: the gate's face (1 m from its centre) meets the ball (0.5 m) once the centre
    // passes x = -1.5, first at step 88 (x = -1.48); at step 87 a 2 cm gap is left.
    int entered = -1;
    for (int k = 1; k <= 100 && entered < 0; ++k) {
        gate->transform().SetPosition({-5.0f + 0.04f * static_cast<float>(k), 0, 0});
        Steps(1);
        if (log->enters > 0) entered = k;
    }
    EXPECT_EQ(entered, 88);
    int left = -1;
    for (int k = 87; k >= 60 && left < 0; --k) {
        gate->transform().SetPosition({-5.0f + 0.04f * static_cast<float>(k), 0, 0});
        Steps(1);
        if (log->exits > 0) left = k;
    }
    EXPECT_EQ(left, 87) << "left on the first step with a gap";

    GameObject* wall = StaticBox("Wall", {0, 0, 10}, {2, 2, 1});
    Steps(1);
    for (int k = 1; k <= 10; ++k) {
        wall->transform().SetPosition({0.03f * static_cast<float>(k), 0, 10});
        Steps(1);
    }
    struct Row {
        float x;
        bool hits;
        const char* why;
    } rows[] = {
        {1.2f, true, "through the wall, which now spans x -0.7 to 1.3"},
        {1.4f, false, "beside the wall, though within a few centimetres' room"},
        {-0.6f, true, "the other edge, moved in from -1"},
        {-0.8f, false, "past the other edge, where the wall was before it slid"},
    };
    for (const Row& r : rows) {
        RaycastHit hit;
        EXPECT_EQ(Physics::Raycast({r.x, 0, 0}, {0, 0, 1}, 20.0f, Physics::AllLayers, hit), r.hits) << r.why;
        if (r.hits) {
            EXPECT_EQ(hit.gameObject, wall) << r.why;
            EXPECT_NEAR(hit.distance, 9.5f, 1e-3f) << r.why;
        }
    }
}

// A piece that keeps spinning in place, and one that travels far, each step: however roomy their
// broadphase boxes grow or often they are filed, reports come from their shapes, to the step.
TEST(PhysicsRooms, PiecesSpinningOrTravellingOnReportByTheirShapesToTheStep) {
    struct Case {
        const char* what;
        Vector3 size, ball;
        void (*place)(Transform&, int k); // the piece's pose at step k
        int steps;
        std::vector<int> enters, exits; // steps reporting them
        float rayHitsAt, rayMissesAt;   // x of downward rays at the end, through z = 0
    };
    // A 6 m bar turning 5° a step about its centre reaches a ball 2.5 m out while the ball's
    // centre lies within 0.6 m of the bar's axis: from 80° to 100° of each half turn.
    std::vector<int> spinEnters, spinExits;
    for (int n = 0; n < 8; ++n) {
        spinEnters.push_back(16 + 36 * n);
        spinExits.push_back(21 + 36 * n);
    }
    const Case cases[] = {
        // Ends along x after four turns: x -3 to 3.
        {"a bar spinning through four turns",
         {6, 0.2f, 0.2f},
         {0, 0, 2.5f},
         [](Transform& t, int k) { t.SetRotation(Quaternion::Euler(0, 5.0f * static_cast<float>(k), 0)); },
         288,
         spinEnters,
         spinExits,
         2.9f,
         3.2f},
        // 0.4 m a step from x = -100: overlapping the ball at x = 100 from x 98.8 to 101.2, and
        // ending at x 103 to 105.
        {"a gate travelling 200 m",
         {2, 2, 2},
         {100, 0, 0},
         [](Transform& t, int k) {
             t.SetPosition({-100.0f + 0.4f * static_cast<float>(k), 0, 0});
         },
         510,
         {497},
         {504},
         104.0f,
         102.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        test::World w;
        GameObject* piece = w.Create("Piece");
        auto* box = piece->AddComponent<BoxCollider>();
        box->size = c.size;
        box->isTrigger = true;
        c.place(piece->transform(), 0);
        auto* log = piece->AddComponent<Recorder>();
        GameObject* ball = w.Create("Ball");
        ball->transform().SetPosition(c.ball);
        ball->AddComponent<SphereCollider>()->radius = 0.5f;
        ball->AddComponent<Rigidbody>()->useGravity = false;
        std::vector<int> enters, exits;
        for (int k = 1; k <= c.steps; ++k) {
            const int entered = log->enters, left = log->exits;
            c.place(piece->transform(), k);
            w.Frames(1, Time::fixedDeltaTime);
            if (log->enters > entered) enters.push_back(k);
            if (log->exits > left) exits.push_back(k);
        }
        EXPECT_EQ(enters, c.enters);
        EXPECT_EQ(exits, c.exits);
        // Rays too meet the piece itself, not the room around it.
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({c.rayHitsAt, 10, 0}, {0, -1, 0}, 20.0f, Physics::AllLayers, hit,
                                     QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.gameObject, piece);
        EXPECT_NEAR(hit.distance, 10.0f - 0.5f * c.size.y, 1e-3f);
        EXPECT_FALSE(Physics::Raycast({c.rayMissesAt, 10, 0}, {0, -1, 0}, 20.0f, Physics::AllLayers, hit,
                                      QueryTriggerInteraction::Collide));
    }
}

// A piece turned in place step after step follows every other change too: its parent moved or
// scaled, and its own place.
TEST_F(PhysicsTest, PiecesTurnedInPlaceFollowTheirParentsAndTheirOwnPlace) {
    GameObject* parent = w.Create("Parent");
    GameObject* bar = StaticBox("Bar", {0, 0, 0}, {4, 0.2f, 0.2f});
    bar->transform().SetParent(&parent->transform(), false);
    Steps(1);
    struct Row {
        const char* what;
        void (*change)(Transform& parent, Transform& bar);
        Vector3 hit;  // a downward ray from 10 m above this point meets the bar's top...
        float top;    // ...at this height
        Vector3 miss; // and one above this point misses it
    };
    const Row rows[] = {
        {"turned a quarter",
         [](Transform&, Transform& b) {
             b.SetLocalEulerAngles({0, 90, 0});
         },
         {0, 0, 1.5f},
         0.1f,
         {1.5f, 0, 0}},
        {"parent moved",
         [](Transform& p, Transform&) {
             p.SetPosition({10, 0, 0});
         },
         {10, 0, 1.5f},
         0.1f,
         {1.5f, 0, 0}},
        {"turned back",
         [](Transform&, Transform& b) {
             b.SetLocalEulerAngles({0, 0, 0});
         },
         {11.5f, 0, 0},
         0.1f,
         {10, 0, 1.5f}},
        {"moved itself",
         [](Transform&, Transform& b) {
             b.SetLocalPosition({0, 0, 5});
         },
         {11.5f, 0, 5},
         0.1f,
         {11.5f, 0, 0}},
        {"parent scaled",
         [](Transform& p, Transform&) {
             p.SetLocalScale({2, 2, 2});
         },
         {13.5f, 0, 10},
         0.2f,
         {11.5f, 0, 5}},
        {"turned again",
         [](Transform&, Transform& b) {
             b.SetLocalEulerAngles({0, 90, 0});
         },
         {10, 0, 13.5f},
         0.2f,
         {13.5f, 0, 10}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        r.change(parent->transform(), bar->transform());
        Steps(1);
        // Turned a little more at every step, so the piece is never still.
        for (int k = 0; k < 3; ++k) {
            bar->transform().Rotate(Vector3{0, 0.01f, 0});
            Steps(1);
        }
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.hit + Vector3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::AllLayers, hit));
        EXPECT_EQ(hit.gameObject, bar);
        EXPECT_NEAR(hit.distance, 10.0f - r.top, 1e-3f);
        EXPECT_FALSE(
            Physics::Raycast(r.miss + Vector3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::AllLayers, hit));
    }
}

// A ball spun about its centre every step (a coin's pickup volume) is never moved in the physics
// world for it; every change that does move it is still followed, at the step.
TEST(PhysicsSpinningBalls, FollowEveryChangeThatMovesThem) {
    struct Row {
        const char* what;
        Vector3 center;                                  // the collider's offset on its object
        void (*change)(Transform& parent, Transform& b); // once, before spinning on
        Vector3 hit;                                     // a downward ray above this meets the ball...
        float top;                                       // ...at this height
        Vector3 miss;                                    // and one above this misses it
    };
    const Row rows[] = {
        {"only spun", {}, [](Transform&, Transform&) {}, {0, 0, 0}, 0.5f, {0, 0, 1}},
        {"moved itself",
         {},
         [](Transform&, Transform& b) {
             b.SetLocalPosition({0, 0, 3});
         },
         {0, 0, 3},
         0.5f,
         {0, 0, 0}},
        {"parent moved",
         {},
         [](Transform& p, Transform&) {
             p.SetPosition({5, 0, 0});
         },
         {5, 0, 0},
         0.5f,
         {0, 0, 0}},
        // Off its centre by 2 m along z: five quarter turns in all carry it to x = 2.
        {"off centre", {0, 0, 2}, [](Transform&, Transform&) {}, {2, 0, 0}, 0.5f, {0, 0, 2}},
        {"parent scaled",
         {},
         [](Transform& p, Transform&) {
             p.SetLocalScale({2, 2, 2});
         },
         {0, 0, 0},
         1.0f,
         {1.5f, 0, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        test::World world;
        GameObject* parent = world.Create("Parent");
        GameObject* ball = world.Create("Ball");
        ball->transform().SetParent(&parent->transform(), false);
        auto* sphere = ball->AddComponent<SphereCollider>();
        sphere->radius = 0.5f;
        sphere->center = r.center;
        sphere->isTrigger = true;
        auto spin = [&](int steps) {
            for (int k = 0; k < steps; ++k) {
                ball->transform().Rotate(Vector3{0, 10, 0});
                world.Frames(1, Time::fixedDeltaTime);
            }
        };
        spin(9); // a quarter turn
        r.change(parent->transform(), ball->transform());
        world.Frames(1, Time::fixedDeltaTime);
        spin(36); // one whole turn more
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(r.hit + Vector3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::AllLayers, hit,
                                     QueryTriggerInteraction::Collide));
        EXPECT_EQ(hit.gameObject, ball);
        EXPECT_NEAR(hit.distance, 10.0f - r.top, 1e-3f);
        EXPECT_FALSE(Physics::Raycast(r.miss + Vector3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::AllLayers, hit,
                                      QueryTriggerInteraction::Collide));
    }
}

// Pieces follow what moves them however they came under it: a parent given after joining (and
// moved later on), and a parent's parent; after another mirror has followed transforms; and
// after leaving ancestors that are then destroyed.
TEST_F(PhysicsTest, StaticPiecesFollowParentsGivenAfterJoiningAndOtherFollowers) {
    GameObject* bar = StaticBox("Bar", {0, 0, 0}, {1, 0.2f, 1});
    GameObject* top = w.Create("Top");
    GameObject* mid = w.Create("Mid");
    Steps(2);
    auto hitsAt = [](Vector3 at) {
        RaycastHit hit;
        return Physics::Raycast(at + Vector3(0, 10, 0), {0, -1, 0}, 20.0f, Physics::AllLayers, hit);
    };
    bar->transform().SetParent(&mid->transform(), true);
    Steps(1);
    mid->transform().SetPosition({5, 0, 0});
    Steps(1);
    EXPECT_TRUE(hitsAt({5, 0, 0})) << "moved with the parent it was given";
    EXPECT_FALSE(hitsAt({0, 0, 0}));
    mid->transform().SetParent(&top->transform(), true);
    Steps(1);
    top->transform().SetPosition({0, 0, 7});
    Steps(1);
    EXPECT_TRUE(hitsAt({5, 0, 7})) << "moved with its parent's new parent";
    // Another mirror starts a round of its own, so this world's follows lapse; it follows again.
    Runtime::Current().transformMoves().Restart();
    top->transform().SetPosition({0, 0, -7});
    Steps(1);
    EXPECT_TRUE(hitsAt({5, 0, -7}));
    EXPECT_FALSE(hitsAt({5, 0, 7}));
    // Taken from under its moved ancestors, which then go in the same frame (their moves noted
    // and not yet stepped): it stays where it was put and follows its new parent.
    GameObject* other = w.Create("Other");
    top->transform().SetPosition({0, 0, -3});
    bar->transform().SetParent(&other->transform(), false);
    Destroy(top);
    Steps(1);
    EXPECT_TRUE(hitsAt({0, 0, 0}));
    other->transform().SetPosition({-4, 0, 0});
    Steps(1);
    EXPECT_TRUE(hitsAt({-4, 0, 0}));
    EXPECT_FALSE(hitsAt({0, 0, 0}));
}

TEST_F(PhysicsTest, DynamicBodiesFallAndWriteTheirPoseBack) {
    Rigidbody* ball = Ball("Ball", {0, 100, 0});
    w.RunFor(1.0f);
    // Free fall: 100 - g t² / 2 after about one second of steps.
    const float t = static_cast<float>(w.physics().stepCount()) * Time::fixedDeltaTime;
    EXPECT_NEAR(ball->transform().position().y, 100.0f - 0.5f * 9.81f * t * t, 0.3f);
    EXPECT_NEAR(ball->velocity().y, -9.81f * t, 0.05f);
}

TEST_F(PhysicsTest, FreezeAllStopsAllMotion) {
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    ball->SetVelocity({3, 4, 5});
    ball->SetAngularVelocity({1, 2, 3});
    Steps(2);
    ball->constraints = RigidbodyConstraints::FreezeAll;
    Steps(1);
    const Vector3 p = ball->transform().position();
    const Quaternion q = ball->transform().rotation();
    ball->AddForce({100, 100, 100}, ForceMode::Impulse);
    ball->AddTorque({10, 10, 10}, ForceMode::Impulse);
    w.RunFor(1.0f);
    EXPECT_EQ(ball->transform().position(), p);
    EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), q), 1e-3f);
    EXPECT_EQ(ball->velocity(), Vector3::zero());
}

TEST_F(PhysicsTest, FreezingOneAxisKeepsTheOthersFree) {
    Rigidbody* ball = Ball("Ball", {0, 5, 0});
    ball->constraints = RigidbodyConstraints::FreezePositionY;
    ball->SetVelocity({2, 0, 0});
    w.RunFor(1.0f);
    EXPECT_NEAR(ball->position().y, 5.0f, 1e-4f) << "gravity cannot move a frozen axis";
    EXPECT_GT(ball->position().x, 1.5f);
}

TEST_F(PhysicsTest, KinematicStopsTheBodyWhereItIs) {
    Rigidbody* ball = Ball("Ball", {0, 50, 0});
    w.RunFor(0.5f);
    ASSERT_LT(ball->velocity().y, -3.0f);
    ball->isKinematic = true;
    Steps(1);
    const Vector3 stopped = ball->transform().position();
    w.RunFor(1.0f);
    EXPECT_NEAR((ball->transform().position() - stopped).magnitude(), 0.0f, 1e-4f);
    // Dynamic again: it falls from there, from rest.
    ball->isKinematic = false;
    Steps(1);
    EXPECT_LT(ball->velocity().y, 0.0f);
    EXPECT_GT(ball->velocity().y, -0.5f);
}

TEST_F(PhysicsTest, KinematicBodiesMeetTriggers) {
    auto* trigger = StaticBox("Finish", {0, 0, 0}, {4, 4, 4}, true)->AddComponent<Recorder>();
    Rigidbody* ball = Ball("Ball", {0, 0, 0}, false);
    Steps(3);
    ball->isKinematic = true;
    Steps(5);
    EXPECT_EQ(trigger->enters, 1);
    EXPECT_EQ(trigger->exits, 0) << "turning kinematic inside a volume is not leaving it";
    EXPECT_GE(trigger->stays, 6);
}

TEST_F(PhysicsTest, DragDividesVelocityByOnePlusDragTimesStepEachStep) {
    struct Row {
        float drag;
        int steps;
    } rows[] = {{0.0f, 10}, {0.8f, 25}, {2.0f, 50}};
    for (const Row& r : rows) {
        Rigidbody* ball = Ball("Ball", {0, 0, 0}, false);
        ball->drag = r.drag;
        ball->angularDrag = r.drag;
        ball->SetVelocity({10, 0, 0});
        ball->SetAngularVelocity({0, 4, 0});
        Steps(r.steps);
        const float factor = std::pow(1.0f + r.drag * Time::fixedDeltaTime, -static_cast<float>(r.steps));
        EXPECT_NEAR(ball->velocity().x, 10.0f * factor, 1e-3f) << "drag " << r.drag;
        EXPECT_NEAR(ball->angularVelocity().y, 4.0f * factor, 1e-3f) << "drag " << r.drag;
        Destroy(&ball->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, ForceModesChangeVelocityAsTheirUnitsSay) {
    struct Row {
        ForceMode mode;
        float expected; // m/s after one step, for 10 along x on 2 kg
    } rows[] = {
        {ForceMode::Force, 10.0f * 0.02f / 2.0f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2.0f},
        {ForceMode::VelocityChange, 10.0f},
    };
    for (const Row& r : rows) {
        Rigidbody* ball = Ball("Ball", {0, 0, 0}, false);
        ball->mass = 2.0f;
        Steps(1);
        ball->AddForce({10, 0, 0}, r.mode);
        Steps(1);
        EXPECT_NEAR(ball->velocity().x, r.expected, 1e-4f) << static_cast<int>(r.mode);
        Steps(1);
        EXPECT_NEAR(ball->velocity().x, r.expected, 1e-4f) << "forces last one step";
        Destroy(&ball->gameObject());
        Steps(1);
    }
}

TEST_F(PhysicsTest, MoveRotationTurnsTheBody) {
    Rigidbody* ball = Ball("Ball", {0, 0, 0}, false);
    Steps(1);
    ball->MoveRotation(Quaternion::Euler(0, 90, 0));
    Steps(1);
    EXPECT_LT(Quaternion::Angle(ball->transform().rotation(), Quaternion::Euler(0, 90, 0)), 0.01f);
}

TEST_F(PhysicsTest, NothingStepsWhileTimeStandsStillAndSlowMotionStepsLess) {
    Rigidbody* ball = Ball("Ball", {0, 100, 0});
    Time::timeScale = 0.0f;
    w.RunFor(1.0f);
    EXPECT_EQ(w.physics().stepCount(), 0u);
    EXPECT_EQ(ball->transform().position().y, 100.0f);
    Time::timeScale = 0.3f;
    w.RunFor(1.0f);
    EXPECT_NEAR(static_cast<double>(w.physics().stepCount()), 15.0, 1.0);
    Time::timeScale = 1.0f;
    EXPECT_LT(ball->velocity().y, 0.0f);
}

TEST_F(PhysicsTest, CollidersOnChildrenMoveWithTheParentsBody) {
    StaticBox("Ground", {0, -0.5f, 0}, {20, 1, 20});
    GameObject* root = w.Create("Cart");
    root->transform().SetPosition({0, 3, 0});
    auto* body = root->AddComponent<Rigidbody>();
    GameObject* part = w.Create("Part", root);
    part->transform().SetLocalPosition({0, -1, 0});
    part->AddComponent<BoxCollider>()->size = {1, 1, 1};
    auto* log = root->AddComponent<Recorder>();
    w.RunFor(2.0f);
    EXPECT_EQ(part->GetComponent<BoxCollider>()->attachedRigidbody(), body);
    // The part rests on the ground, so the root stands one metre higher.
    EXPECT_NEAR(root->transform().position().y, 1.5f, 0.05f);
    EXPECT_EQ(log->collisions, 1) << "reported to the body's object as well";
}

TEST_F(PhysicsTest, RampMeshIsSizedByItsScale) {
    GameObject* ramp = w.Create("Ramp");
    ramp->transform().SetLocalScale({4, 2, 4});
    ramp->AddComponent<MeshCollider>()->mesh = "ramp";
    Steps(1);
    RaycastHit hit;
    // The slope rises from z = -2 (height -1) to z = +2 (height +1): half way up it is at y = 0.
    ASSERT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f, Physics::AllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-3f);
    // Rise 2 over 4: the slope's normal is (0, 2, -1) / sqrt 5.
    EXPECT_NEAR(hit.normal.y, 2.0f / std::sqrt(5.0f), 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f / std::sqrt(5.0f), 1e-3f);
}

TEST_F(PhysicsTest, UnknownMeshNamesAreLoggedAndCollideAsABox) {
    GameObject* o = w.Create("Odd");
    o->AddComponent<MeshCollider>()->mesh = "teapot";
    Steps(1);
    EXPECT_TRUE(Physics::Raycast({0, 5, 0}, {0, -1, 0}, 10.0f));
    EXPECT_FALSE(IsColliderMesh("teapot"));
    EXPECT_TRUE(IsColliderMesh("ramp"));
}

TEST_F(PhysicsTest, IgnoredPairsNeitherTouchNorReport) {
    GameObject* ground = StaticBox("Ground", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball("Ball", {0, 2, 0});
    auto* log = ball->gameObject().AddComponent<Recorder>();
    Physics::IgnoreCollision(*ground->GetComponent<BoxCollider>(), *ball->GetComponent<SphereCollider>());
    w.RunFor(1.0f);
    EXPECT_EQ(log->collisions, 0);
    EXPECT_LT(ball->position().y, -1.0f) << "fell through";
}

TEST_F(PhysicsTest, ACallbackMayDestroyOrDeactivateWhatItTouches) {
    struct Breaker : Component {
        void OnCollisionEnter(const Collision& c) override { Destroy(c.gameObject); }
        void OnTriggerEnter(GameObject& o) override { o.SetActive(false); }
    };
    StaticBox("Zone", {5, 0, 0}, {2, 2, 2}, true)->AddComponent<Breaker>();
    StaticBox("Ground", {0, -0.5f, 0}, {4, 1, 4})->AddComponent<Breaker>();
    Ref<GameObject> faller(&Ball("Faller", {0, 2, 0})->gameObject());
    Ref<GameObject> walker(&Ball("Walker", {5, 0, 0}, false)->gameObject());
    w.RunFor(2.0f);
    ASSERT_TRUE(walker);
    EXPECT_FALSE(walker->activeSelf()) << "deactivated by the trigger it entered";
    EXPECT_FALSE(faller) << "destroyed by the ground it hit";
    w.RunFor(0.5f); // and the world goes on without them
    EXPECT_EQ(w.physics().objectCount(), 2u);
}

} // namespace
} // namespace rb
