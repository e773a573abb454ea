// The result relay of the stage scenes: the stored stage's course, completion advancing the
// stored level, reloads, and the revive with and without a passed checkpoint.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level/b.h"
#include "level/checkpointEnter.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/Debug.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/Graphic.h"
#include "state/Keys.h"
#include "state/RunValues.h"
#include "support/World.h"

namespace rb::test {
namespace {

// A stage scene at build index 0 with `courses` courses, a vehicle and a revive point.
class StageScene {
public:
    // The scene is not built here. Construction only resets the run's values, and a test calls
    // Open with the level it wants stored.
    explicit StageScene(int courses = 4) : courses_(courses) { ResetRunValues(); }

    // The level is stored before the load because the relay picks its course from it when it
    // starts. A failed load ends Open only, not the calling test, since an ASSERT returns from the
    // function it stands in.
    void Open(int storedLevel) {
        index_ = w.AddScene("Stage_1", [this](Scene& s) { Build(s); });
        PrefStore::SetInt(keys::level, storedLevel);
        ASSERT_EQ(w.runtime().LoadNow(index_), "");
        w.Frame();
    }
    // Runs on every load of the scene, reloads included. Each run replaces the relay, panel and
    // vehicle pointers, so a pointer a test copied before a reload belongs to the old scene.
    void Build(Scene& s) {
        ++loads;
        auto make = [&](const std::string& name, bool active = true) {
            GameObject* o = s.CreateObject(name);
            o->SetActive(active);
            return o;
        };
        GameObject* o = make("Relay");
        relay = o->AddComponent<b>();
        // Without this, a reload would leave the old scene's courses at the front of the list, and
        // Shown would return eight characters for four courses.
        lvls.clear();
        for (int k = 0; k < courses_; ++k) {
            // Every course starts hidden, so a course that shows was switched on by the relay.
            lvls.push_back(make("Course" + std::to_string(k), false));
            relay->lvls.push_back(lvls.back());
        }
        lvlNo = make("LvlNo")->AddComponent<Text>();
        relay->lvlNo = lvlNo;
        relay->playPanel = playPanel = make("Play", false);
        relay->failPanel = failPanel = make("Fail", false);
        relay->complePanel = complePanel = make("Complete", false);
        revivePoint = make("RevivePoint");
        revivePoint->transform().SetPosition({3, 1, 40});
        revivePoint->transform().SetRotation(Quaternion::Euler(0, 90, 0));
        relay->checkpoinPos = revivePoint;
        cam = make("RideCamera")->AddComponent<BikeCamera>();
        // Starts at 2 and disabled so that the revive's changes, Switch 0 and enabled, can be told
        // from the starting state.
        cam->Switch = 2;
        cam->SetEnabled(false);
        relay->cam = cam;
        vehicle = make("Truck");
        vehicle->SetTag("Player");
        body = vehicle->AddComponent<Rigidbody>();
        body->isKinematic = true; // as the failure left it
    }
    // One character per course in list order: with four courses and only index 2 on, the result is
    // "0010".
    std::string Shown() const {
        std::string out;
        for (GameObject* c : lvls)
            out += c->activeSelf() ? '1' : '0';
        return out;
    }

    int loads = 0;
    b* relay = nullptr;
    std::vector<GameObject*> lvls;
    Text* lvlNo = nullptr;
    GameObject *playPanel = nullptr, *failPanel = nullptr, *complePanel = nullptr, *revivePoint = nullptr;
    GameObject* vehicle = nullptr;
    Rigidbody* body = nullptr;
    BikeCamera* cam = nullptr;
    World w;

private:
    int courses_;
    int index_ = 0;
};

TEST(ResultRelayTest, OpensTheStoredStageAndCompletionOpensTheNextOnReload) {
    StageScene g;
    g.Open(2);
    EXPECT_EQ(g.Shown(), "0010");
    EXPECT_EQ(g.lvlNo->text, "3");
    // Build never assigns Target, so the relay has to find the vehicle itself.
    EXPECT_EQ(g.relay->Target.get(), g.vehicle);

    g.relay->levelComplete();
    EXPECT_TRUE(g.complePanel->activeSelf());
    EXPECT_EQ(PrefStore::GetInt(keys::level), 3);
    g.relay->next();
    // The reload is not finished when next() returns. The frames let the new scene load and start,
    // and from then on g.relay is the new scene's relay.
    g.w.Frame();
    g.w.Frame();
    EXPECT_EQ(g.loads, 2);
    EXPECT_EQ(g.Shown(), "0001");
    EXPECT_EQ(g.lvlNo->text, "4");
    // The last course: completion stores the index past the list, without a bound.
    g.relay->levelComplete();
    EXPECT_EQ(PrefStore::GetInt(keys::level), 4);
}

TEST(ResultRelayTest, AStoredLevelPastTheCourseListOpensCourseZeroWithAnError) {
    // The first index past four courses, one far past them, and a negative one.
    for (int stored : {4, 99, -1}) {
        StageScene g;
        g.Open(stored);
        EXPECT_EQ(g.Shown(), "1000") << stored;
        EXPECT_EQ(g.lvlNo->text, "1");
        bool logged = false;
        // The stored value is part of the searched text, so an error logged for another value does
        // not count.
        for (const auto& l : Debug::Lines())
            logged |= l.level == LogLevel::Error &&
                      l.text.find("\"level\" = " + std::to_string(stored)) != std::string::npos;
        EXPECT_TRUE(logged) << stored;
    }
    StageScene empty(0);
    empty.Open(1);
    EXPECT_EQ(empty.lvlNo->text, "1") << "no course at all: nothing shown, no crash";
}

TEST(ResultRelayTest, ReviveWithoutACheckpointReloadsTheSameStage) {
    StageScene g;
    g.Open(1);
    checkpointEnter::checkpointTriger = true; // left over from another scene: cleared at start
    // Open has already run the start once, before the flag was set, so it is called again by hand
    // to meet the leftover flag.
    g.relay->Start();
    EXPECT_FALSE(checkpointEnter::checkpointTriger);
    g.relay->lvlFail();
    EXPECT_TRUE(g.failPanel->activeSelf());
    g.relay->Revive();
    g.w.Frame();
    g.w.Frame();
    EXPECT_EQ(g.loads, 2);
    // The failure did not advance the stored level, so the reload opens course 1 again.
    EXPECT_EQ(g.Shown(), "0100");
}

TEST(ResultRelayTest, ReviveAfterACheckpointPutsTheVehicleAtTheRevivePoint) {
    StageScene g;
    g.Open(1);
    // Build leaves the body held; it is released here so that the failure catches a moving one.
    g.body->isKinematic = false;
    g.body->SetVelocity({0, -80, 5}); // falling at speed past the course's edge
    g.body->SetAngularVelocity({1, 2, 3});
    g.relay->lvlFail();
    // Held where it was caught, not falling on behind the panel.
    EXPECT_TRUE(g.body->isKinematic);
    EXPECT_EQ(g.body->velocity(), Vector3{});
    // lvlFail has already cleared the speeds. They are put back on a held body so that the rest
    // checks at the end depend on Revive clearing them itself.
    g.body->isKinematic = false;
    g.body->SetVelocity({0, -80, 5});
    g.body->SetAngularVelocity({1, 2, 3});
    g.body->isKinematic = true;
    // Set only after Open, because the relay's start clears the flag.
    checkpointEnter::checkpointTriger = true;
    g.relay->Revive();
    EXPECT_EQ(g.loads, 1);
    const Vector3 p = g.vehicle->transform().position();
    EXPECT_NEAR(p.x, 3, 1e-4f);
    EXPECT_NEAR(p.y, 1, 1e-4f);
    EXPECT_NEAR(p.z, 40, 1e-4f);
    EXPECT_NEAR(g.vehicle->transform().eulerAngles().y, 90, 1e-3f);
    EXPECT_FALSE(g.failPanel->activeSelf());
    EXPECT_TRUE(g.playPanel->activeSelf());
    EXPECT_FALSE(g.body->isKinematic);
    EXPECT_TRUE(g.cam->enabled());
    EXPECT_EQ(g.cam->Switch, 0);
    // Starts at rest: a body keeping its fall's speed would sink through the road.
    EXPECT_EQ(g.body->velocity(), Vector3{});
    EXPECT_EQ(g.body->angularVelocity(), Vector3{});
}

// The first result decides the run, whatever reports come after it; a revive reopens a failure
// only.
TEST(ResultRelayTest, TheFirstResultStands) {
    enum Step { Complete, Fail, Revive };
    // Steps run in order from stored level 1. The flags are the result panels' final state, and
    // storedLevel is 2 if the completion counted, 1 if not.
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool complete, fail;
        int storedLevel;
    };
    // In the fourth case Fail shows its panel, Revive hides it and reopens the run, and Complete
    // then stores 1 + 1 = 2. In the second, Revive finds a finished run, so the later Fail is
    // still ignored.
    const Case cases[] = {
        {"a fall after the finish", {Complete, Fail}, true, false, 2},
        {"a revive after the finish", {Complete, Revive, Fail}, true, false, 2},
        {"the finish after a failure", {Fail, Complete}, false, true, 1},
        {"a failure, a revive, the finish", {Fail, Revive, Complete}, true, false, 2},
        {"a failure, a revive, a failure", {Fail, Revive, Fail}, false, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StageScene g;
        g.Open(1);
        // With a checkpoint passed, Revive continues in the loaded scene, so the remaining steps
        // act on the same relay and panels.
        checkpointEnter::checkpointTriger = true;
        for (Step s : c.steps) {
            if (s == Complete) g.relay->levelComplete();
            if (s == Fail) g.relay->lvlFail();
            if (s == Revive) g.relay->Revive();
        }
        EXPECT_EQ(g.complePanel->activeSelf(), c.complete);
        EXPECT_EQ(g.failPanel->activeSelf(), c.fail);
        EXPECT_EQ(PrefStore::GetInt(keys::level), c.storedLevel);
        EXPECT_EQ(g.loads, 1);
    }
}

} // namespace
} // namespace rb::test
