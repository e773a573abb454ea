// Routines and scheduled calls: scaled time, pause, several at once, their end with their owner.
#include <gtest/gtest.h>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {
namespace {

// Appends (tag, game time) at each step.
struct Trace {
    std::vector<std::pair<std::string, double>> steps;
    void Mark(const std::string& tag) { steps.emplace_back(tag, Time::time); }
};

Routine Steps(Trace& t, std::string tag, float wait, int count) {
    t.Mark(tag + "0");
    for (int i = 1; i <= count; ++i) {
        co_await Wait(wait);
        t.Mark(tag + std::to_string(i));
    }
}

class RoutineTest : public ::testing::Test {
protected:
    World w;
    Component* owner = nullptr;
    void SetUp() override {
        owner = w.Create("Owner")->AddComponent<Probe>();
        w.Frame();
    }
};

TEST_F(RoutineTest, RunsAtOnceThenResumesAfterScaledWait) {
    Trace t;
    double start = Time::time;
    owner->StartRoutine(Steps(t, "a", 1.0f, 2));
    ASSERT_EQ(t.steps.size(), 1u) << "runs up to its first wait at once";
    w.RunFor(0.9f);
    EXPECT_EQ(t.steps.size(), 1u);
    w.RunFor(0.15f);
    ASSERT_EQ(t.steps.size(), 2u);
    EXPECT_NEAR(t.steps[1].second - start, 1.0, World::kDt);
    EXPECT_GE(t.steps[1].second - start, 1.0 - 1e-6);
    w.RunFor(1.0f);
    EXPECT_EQ(t.steps.size(), 3u);
}

TEST_F(RoutineTest, ExactWaitCompletesOnItsFrame) {
    Trace t;
    owner->StartRoutine(Steps(t, "a", 1.0f, 1));
    w.Frames(59);
    EXPECT_EQ(t.steps.size(), 1u);
    w.Frames(1);
    EXPECT_EQ(t.steps.size(), 2u) << "60 frames of 1/60 s complete a 1 s wait";
}

TEST_F(RoutineTest, StandsStillWhilePausedAndSlowsInSlowMotion) {
    Trace t;
    owner->StartRoutine(Steps(t, "a", 1.0f, 1));
    Time::timeScale = 0;
    w.RunFor(10.0f);
    EXPECT_EQ(t.steps.size(), 1u);
    Time::timeScale = 0.5f;
    w.RunFor(1.5f);
    EXPECT_EQ(t.steps.size(), 1u);
    w.RunFor(0.6f);
    EXPECT_EQ(t.steps.size(), 2u);
    Time::timeScale = 1;
}

TEST_F(RoutineTest, RealtimeWaitRunsWhilePaused) {
    bool done = false;
    auto r = [](bool& d) -> Routine {
        co_await WaitRealtime(0.5f);
        d = true;
    };
    owner->StartRoutine(r(done));
    Time::timeScale = 0;
    w.RunFor(0.6f);
    EXPECT_TRUE(done);
    Time::timeScale = 1;
}

// A system that holds the game's clock (a full-screen ad over the game): scaled time, its waits
// and the fixed steps stand still whatever the time scale says, real time runs on, and the scale
// the game set is left as it was.
TEST_F(RoutineTest, AHeldClockStandsStillAndRealTimeRunsOn) {
    struct Holder : EngineSystem {
        bool on = false;
        bool HoldsGameTime() const override { return on; }
    } holder;
    w.runtime().AddSystem(&holder);
    Trace t;
    bool realtime = false;
    auto r = [](bool& d) -> Routine {
        co_await WaitRealtime(0.5f);
        d = true;
    };
    owner->StartRoutine(Steps(t, "a", 1.0f, 1));
    owner->StartRoutine(r(realtime));
    holder.on = true;
    const double time = Time::time, fixed = Time::fixedTime, unscaled = Time::unscaledTime;
    w.RunFor(5.0f);
    EXPECT_TRUE(Time::held);
    EXPECT_EQ(Time::time, time);
    EXPECT_EQ(Time::fixedTime, fixed) << "no physics step";
    EXPECT_EQ(Time::deltaTime, 0.0f);
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_NEAR(Time::unscaledTime - unscaled, 5.0, 0.02);
    EXPECT_EQ(t.steps.size(), 1u);
    EXPECT_TRUE(realtime);
    holder.on = false;
    w.RunFor(1.05f);
    EXPECT_FALSE(Time::held);
    EXPECT_EQ(t.steps.size(), 2u) << "the wait ends a second of game time after the hold";
    w.runtime().RemoveSystem(&holder);
}

// Several at once; none cancels another; due in the same frame they resume in start order.
TEST_F(RoutineTest, SeveralRunInStartOrder) {
    Trace t;
    owner->StartRoutine(Steps(t, "a", 0.5f, 2));
    owner->StartRoutine(Steps(t, "b", 0.5f, 2));
    owner->StartRoutine(Steps(t, "c", 0.25f, 1));
    w.RunFor(1.05f);
    std::vector<std::string> order;
    for (auto& s : t.steps)
        order.push_back(s.first);
    EXPECT_EQ(order, (std::vector<std::string>{"a0", "b0", "c0", "c1", "a1", "b1", "a2", "b2"}));
}

TEST_F(RoutineTest, EndedByDestroyAndByStopAll) {
    Trace t;
    owner->StartRoutine(Steps(t, "a", 0.5f, 3));
    owner->StopAllRoutines();
    w.RunFor(2.0f);
    EXPECT_EQ(t.steps.size(), 1u);
    auto* other = w.Create("Other")->AddComponent<Probe>();
    w.Frame();
    other->StartRoutine(Steps(t, "b", 0.5f, 3));
    Destroy(&other->gameObject());
    w.RunFor(2.0f);
    EXPECT_EQ(t.steps.size(), 2u);
    EXPECT_EQ(w.runtime().routineCount(), 0u);
}

// A routine that deactivates its own object ends at its next wait, without harm.
TEST_F(RoutineTest, DeactivatingOwnObjectFromInsideIsSafe) {
    int after = 0;
    auto r = [](Component* self, int& n) -> Routine {
        co_await Wait(0.1f);
        self->gameObject().SetActive(false);
        ++n; // the rest of this step still runs
        co_await Wait(0.1f);
        ++n;
    };
    owner->StartRoutine(r(owner, after));
    w.RunFor(1.0f);
    EXPECT_EQ(after, 1);
}

TEST_F(RoutineTest, NotStartedOnInactiveObject) {
    Debug::Clear();
    owner->gameObject().SetActive(false);
    Trace t;
    owner->StartRoutine(Steps(t, "a", 0.1f, 1));
    EXPECT_TRUE(t.steps.empty());
    ASSERT_FALSE(Debug::Lines().empty());
    EXPECT_EQ(Debug::Lines().back().level, LogLevel::Error);
}

// Invoke: a named operation after a delay of game time; unknown names are logged; cancelled with
// its owner; it survives deactivation as scheduled calls do.
TEST_F(RoutineTest, InvokeCallsNamedOperationAfterDelay) {
    auto* p = static_cast<Probe*>(owner);
    p->Invoke("Increment", 0.5f);
    EXPECT_TRUE(p->IsInvoking());
    w.RunFor(0.45f);
    EXPECT_EQ(p->count, 0);
    w.RunFor(0.1f);
    EXPECT_EQ(p->count, 1);
    EXPECT_FALSE(p->IsInvoking());

    Time::timeScale = 0;
    p->Invoke("Increment", 0.1f);
    w.RunFor(1.0f);
    EXPECT_EQ(p->count, 1) << "delays are game time";
    Time::timeScale = 1;
    w.RunFor(0.2f);
    EXPECT_EQ(p->count, 2);

    p->Invoke("Increment", 0.1f);
    p->CancelInvoke();
    w.RunFor(0.5f);
    EXPECT_EQ(p->count, 2);

    Debug::Clear();
    p->Invoke("NoSuchOp", 0.1f);
    ASSERT_EQ(Debug::Lines().size(), 1u);
    EXPECT_NE(Debug::Lines()[0].text.find("NoSuchOp"), std::string::npos);
}

TEST_F(RoutineTest, ManyWaitingAtOnce) {
    int done = 0;
    auto r = [](int& n, float s) -> Routine {
        co_await Wait(s);
        ++n;
    };
    for (int i = 0; i < 2000; ++i)
        owner->StartRoutine(r(done, 0.01f * static_cast<float>(i % 100)));
    w.RunFor(1.1f);
    EXPECT_EQ(done, 2000);
    EXPECT_EQ(w.runtime().routineCount(), 0u);
}

} // namespace
} // namespace rb::test

#include <thread>

#include "platform/core/MainThread.h"

namespace rb::test {
namespace {

// Work from other threads runs on the main thread at the start of the next frame, in order.
TEST(MainThreadTest, PostedWorkRunsAtTheStartOfTheNextFrame) {
    World w;
    auto* p = w.Create("P")->AddComponent<Probe>();
    std::vector<int> order;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            MainThread::Post([&order, p, i] {
                order.push_back(i);
                p->Increment();
            });
    });
    worker.join();
    EXPECT_TRUE(order.empty());
    w.Frame();
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(MainThread::QueuedCount(), 0u);
}

} // namespace
} // namespace rb::test
