// The lifecycle rules scripts rely on, each checked by recording callbacks in order.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "support/TestTypes.h"
#include "support/World.h"

namespace rb::test {
namespace {

using Log = std::vector<std::string>;

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { Recorder::Log().clear(); }
    Log& log() { return Recorder::Log(); }
    // Entries of the log that mention `what`, in order.
    Log Only(const std::string& what) {
        Log out;
        for (const auto& e : log())
            if (e.find(what) != std::string::npos) out.push_back(e);
        return out;
    }
};

// Awake for every active object's components, then OnEnable for the enabled ones, all before
// any Start; inactive objects wait; a disabled component is awoken but not enabled.
TEST_F(LifecycleTest, SceneLoadAwakesAllBeforeEnablingAndAllBeforeStart) {
    World w([](Scene& s) {
        s.CreateObject("A")->AddComponent<Recorder>();
        auto* b = s.CreateObject("B");
        b->AddComponent<Recorder>()->SetEnabled(false);
        auto* c = s.CreateObject("C");
        c->AddComponent<Recorder>();
        c->SetActive(false);
        s.CreateObject("D")->AddComponent<Recorder>();
    });
    EXPECT_EQ(log(), (Log{"A:Awake", "B:Awake", "D:Awake", "A:OnEnable", "D:OnEnable"}));
    log().clear();
    w.Frame();
    EXPECT_EQ(log(), (Log{"A:Start", "D:Start", "A:Update", "D:Update", "A:LateUpdate", "D:LateUpdate"}));
    log().clear();
    GameObject* c = w.scene().FindPath("/C");
    c->SetActive(true);
    EXPECT_EQ(log(), (Log{"C:Awake", "C:OnEnable"}))
        << "an object inactive at load is awoken when first activated";
}

// Start comes once, before the first Update, and only once enabled on an active object.
TEST_F(LifecycleTest, StartOnceWhenFirstEnabledAndActive) {
    World w;
    auto* o = w.Create("X");
    o->SetActive(false);
    auto* r = o->AddComponent<Recorder>();
    w.Frame();
    EXPECT_TRUE(log().empty()) << "nothing runs on an inactive object";
    r->SetEnabled(false);
    o->SetActive(true);
    w.Frame();
    EXPECT_EQ(log(), (Log{"X:Awake"}));
    log().clear();
    r->SetEnabled(true);
    w.Frames(2);
    EXPECT_EQ(Only("Start"), (Log{"X:Start"}));
    EXPECT_EQ(Only("Update").front(), "X:Update");
    EXPECT_EQ(log()[0], "X:OnEnable");
    EXPECT_EQ(log()[1], "X:Start");
    log().clear();
    r->SetEnabled(false);
    r->SetEnabled(true);
    w.Frame();
    EXPECT_TRUE(Only("Start").empty()) << "Start never runs twice";
}

// Disabled components and inactive objects get no per-frame callbacks, FixedUpdate included.
TEST_F(LifecycleTest, OnlyEnabledComponentsOnActiveObjectsGetFrameCallbacks) {
    World w;
    auto* on = w.Create("On");
    on->AddComponent<Recorder>();
    auto* off = w.Create("Off");
    off->AddComponent<Recorder>()->SetEnabled(false);
    auto* parent = w.Create("Parent");
    auto* child = w.Create("Child", parent);
    child->AddComponent<Recorder>();
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    log().clear();
    w.RunFor(0.1f);
    for (const auto& e : log())
        EXPECT_EQ(e.rfind("On:", 0), 0u) << e;
    EXPECT_FALSE(Only("FixedUpdate").empty());
}

// Deactivating runs OnDisable on the object and its children and ends their routines.
TEST_F(LifecycleTest, DeactivationDisablesSubtreeAndEndsRoutines) {
    World w;
    auto* parent = w.Create("P");
    auto* child = w.Create("C", parent);
    parent->AddComponent<Recorder>();
    auto* cr = child->AddComponent<Recorder>();
    int steps = 0;
    auto routine = [](int& n) -> Routine {
        for (;;) {
            ++n;
            co_await Wait(0.1f);
        }
    };
    w.Frame();
    cr->StartRoutine(routine(steps));
    EXPECT_EQ(steps, 1);
    log().clear();
    parent->SetActive(false);
    EXPECT_EQ(log(), (Log{"P:OnDisable", "C:OnDisable"}));
    w.RunFor(1.0f);
    EXPECT_EQ(steps, 1);
    parent->SetActive(true);
    w.RunFor(1.0f);
    EXPECT_EQ(steps, 1) << "a routine ended by deactivation does not come back";
}

// Destroy waits for the end of the frame; then the handle reads empty and OnDestroy has run.
TEST_F(LifecycleTest, DestroyTakesEffectAtEndOfFrame) {
    struct Killer : Component {
        Ref<GameObject> victim;
        bool sawAliveAfterDestroy = false;
        void Update() override {
            if (!victim) return;
            Destroy(victim.get());
            sawAliveAfterDestroy = static_cast<bool>(victim);
        }
    };
    World w;
    auto* victim = w.Create("V");
    auto* child = w.Create("VC", victim);
    victim->AddComponent<Recorder>();
    child->AddComponent<Recorder>();
    auto* k = w.Create("K")->AddComponent<Killer>();
    k->victim = victim;
    Ref<GameObject> childRef(child);
    Ref<Recorder> recRef(child->GetComponent<Recorder>());
    w.Frame();
    EXPECT_TRUE(k->sawAliveAfterDestroy);
    EXPECT_FALSE(k->victim);
    EXPECT_FALSE(childRef) << "children go with their parent";
    EXPECT_FALSE(recRef);
    EXPECT_EQ(Only("Destroy"), (Log{"V:OnDestroy", "VC:OnDestroy"}));
    EXPECT_EQ(Only("OnDisable"), (Log{"V:OnDisable", "VC:OnDisable"}));
}

// Destroying one component leaves the object and its other components.
TEST_F(LifecycleTest, DestroyComponentOnly) {
    World w;
    auto* o = w.Create("O");
    auto* a = o->AddComponent<Recorder>();
    auto* b = o->AddComponent<Probe>();
    w.Frame();
    Ref<Recorder> ra(a);
    Destroy(a);
    w.Frame();
    EXPECT_FALSE(ra);
    EXPECT_EQ(o->GetComponent<Probe>(), b);
    EXPECT_EQ(o->components().size(), 1u);
}

// A scene load happens at the end of the frame: the old scene's objects are destroyed (their
// handles empty, routines ended), marked survivors stay, and the new scene gets a fresh lifecycle.
TEST_F(LifecycleTest, SceneLoadReplacesSceneKeepsSurvivors) {
    World w([](Scene& s) {
        s.CreateObject("Old")->AddComponent<Recorder>();
        s.CreateObject("Keeper")->AddComponent<Recorder>();
    });
    int next = w.AddScene("Next", [](Scene& s) { s.CreateObject("New")->AddComponent<Recorder>(); });
    w.Frame();
    GameObject* keeper = GameObject::Find("Keeper");
    ASSERT_NE(keeper, nullptr);
    DontDestroyOnLoad(keeper);
    Ref<GameObject> old(GameObject::Find("Old"));
    int ticks = 0;
    auto tick = [](int& n) -> Routine {
        for (;;) {
            co_await Wait(0.05f);
            ++n;
        }
    };
    old->GetComponent<Recorder>()->StartRoutine(tick(ticks));
    log().clear();
    SceneManager::LoadScene(next);
    w.Frame();
    EXPECT_FALSE(old);
    EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), next);
    EXPECT_EQ(SceneManager::GetActiveScene().name(), "Next");
    EXPECT_NE(GameObject::Find("Keeper"), nullptr);
    EXPECT_NE(GameObject::Find("New"), nullptr);
    Log oldLog = Only("Old:");
    ASSERT_GE(oldLog.size(), 2u);
    EXPECT_EQ(Log(oldLog.end() - 2, oldLog.end()), (Log{"Old:OnDisable", "Old:OnDestroy"}))
        << "the old scene runs its frame, then goes at the end of it";
    EXPECT_EQ(Only("New:"), (Log{"New:Awake", "New:OnEnable"}));
    int before = ticks;
    w.RunFor(0.5f);
    EXPECT_EQ(ticks, before);
    EXPECT_TRUE(Only("Keeper:OnDestroy").empty());
}

// Survivors can still be destroyed like any object, and the scene they left keeps its own.
TEST_F(LifecycleTest, DestroyingSurvivorsAndTheirFormerNeighbours) {
    World w([](Scene& s) {
        for (const char* n : {"A", "B", "C", "D"})
            s.CreateObject(n)->AddComponent<Recorder>();
    });
    Ref<GameObject> a(GameObject::Find("A")), b(GameObject::Find("B")), c(GameObject::Find("C")),
        d(GameObject::Find("D"));
    DontDestroyOnLoad(b.get());
    DontDestroyOnLoad(d.get());
    Destroy(b.get());
    Destroy(a.get());
    w.Frame();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    EXPECT_TRUE(d) << "the other survivor stays";
    EXPECT_EQ(w.scene().objectCount(), 1u);
    EXPECT_EQ(w.runtime().survivors().objectCount(), 1u);
}

// A scene that fails to build leaves the loaded scene as it was.
TEST_F(LifecycleTest, FailedLoadKeepsOldScene) {
    World w([](Scene& s) { s.CreateObject("Here"); });
    int bad = w.runtime().buildList().Add({"Bad", "", [](Scene& s) {
                                               s.CreateObject("Half");
                                               return std::string("broken on purpose");
                                           }});
    SceneManager::LoadScene(bad);
    w.Frame();
    EXPECT_NE(GameObject::Find("Here"), nullptr);
    EXPECT_EQ(GameObject::Find("Half"), nullptr);
    EXPECT_EQ(w.runtime().lastLoadError(), "broken on purpose");
}

// A normal exit destroys everything, survivors too.
TEST_F(LifecycleTest, ShutdownDestroysEverything) {
    {
        World w([](Scene& s) { s.CreateObject("A")->AddComponent<Recorder>(); });
        DontDestroyOnLoad(w.Create("S"));
        GameObject::Find("S")->AddComponent<Recorder>();
        w.Frame();
        log().clear();
    }
    std::sort(log().begin(), log().end());
    EXPECT_EQ(log(), (Log{"A:OnDestroy", "A:OnDisable", "S:OnDestroy", "S:OnDisable"}));
}

// Fixed steps follow scaled time: 0.02 s each, none at time scale 0, fewer in slow motion.
TEST_F(LifecycleTest, FixedStepsFollowScaledTime) {
    World w;
    w.Create("F")->AddComponent<Recorder>();
    w.Frame();
    struct Case {
        float scale;
        float seconds;
        int steps; // expected fixed steps
    } cases[] = {
        {1.0f, 1.0f, 50},
        {0.0f, 1.0f, 0},
        {0.3f, 1.0f, 15},
        // a frame covers at most Time::maxDeltaTime of fixed steps: 60 frames of 1/3 s, not 5000 steps
        {100.0f, 1.0f, 1000},
    };
    for (const auto& c : cases) {
        Time::timeScale = c.scale;
        log().clear();
        w.RunFor(c.seconds);
        EXPECT_NEAR(static_cast<int>(Only("FixedUpdate").size()), c.steps, 1) << "scale " << c.scale;
    }
    Time::timeScale = 1;
}

TEST_F(LifecycleTest, ATimeScaleThatIsNotAFiniteNumberAtLeastZeroIsRefused) {
    World w;
    w.Create("F")->AddComponent<Recorder>();
    Time::timeScale = 0.5f;
    w.Frame();
    for (float bad : {std::nanf(""), INFINITY, -INFINITY, -1.0f}) {
        SCOPED_TRACE(bad);
        const std::size_t lines = Debug::Dropped() + Debug::Lines().size();
        const double before = Time::time;
        Time::timeScale = bad;
        w.Frame();
        EXPECT_EQ(Time::timeScale, 0.5f);
        EXPECT_DOUBLE_EQ(Time::time, before + 0.5 * World::kDt);
        ASSERT_EQ(Debug::Dropped() + Debug::Lines().size(), lines + 1);
        EXPECT_EQ(Debug::Lines().back().level, LogLevel::Error);
        EXPECT_NE(Debug::Lines().back().text.find("refused"), std::string::npos)
            << Debug::Lines().back().text;
    }
    Time::timeScale = 1;
}

} // namespace
} // namespace rb::test
