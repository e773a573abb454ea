#pragma once
// The runtime: scenes, the frame loop, dispatch of callbacks, routines and scheduled calls.
//
// One frame, in this order:
//   0. work posted to the main-thread executor by other threads (MainThread.h)
//   1. input events (Input::BeginFrame) and systems' BeginFrame (UI pointer dispatch)
//   2. fixed steps, every Time::fixedDeltaTime of scaled time: FixedUpdate, then systems'
//      FixedStep (the physics step and its contact and trigger callbacks); at most
//      Time::maxDeltaTime of scaled time per frame (17 steps), whatever the time scale
// A time scale that is not finite or is negative is refused at the start of a frame (an error
// line), and the frame runs with the last scale it accepted. A frame that a system holds
// (EngineSystem::HoldsGameTime) runs every step with no game time passing.
//   3. Start for newly enabled components
//   4. Update
//   5. routines and scheduled calls whose wait has elapsed, in the order they were started
//   6. LateUpdate
//   7. systems' BeforeGUI, OnGUI, systems' Render (hosts draw)
//   8. end of frame: destroys, then a pending scene load, then systems' EndFrame (store commit)
//
// Performance rules: an idle frame allocates nothing; per-frame dispatch walks flat lists of
// the components whose type overrides that callback.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TransformMoves.h"

namespace rb {

// A piece of the runtime that hooks into the frame (physics, UI dispatch, store commit, drawing).
struct OpInfo;

class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // First thing in a frame, before the main-thread executor's queue runs (step 0).
    virtual void FrameStart() {}
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) { (void)dt; }
    virtual void BeforeGUI() {}
    virtual void Render() {}
    virtual void EndFrame() {}
    // Called after a scene load has installed the new scene (its Awake/OnEnable have run).
    virtual void SceneLoaded(Scene&) {}
    // Asked at the start of every frame: true while the game's clock should stand still
    // (Time::held).
    virtual bool HoldsGameTime() const { return false; }
};

class Runtime {
public:
    Runtime();
    // A normal exit: every object of every scene gets OnDisable and OnDestroy.
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; asserts there is one.
    static Runtime& Current();
    static Runtime* TryCurrent() { return current_; }

    BuildList& buildList() { return buildList_; }
    Scene& activeScene() { return *active_; }
    Scene& survivors() { return *survivors_; }

    // Systems are not owned; they must outlive the runtime or be removed first.
    void AddSystem(EngineSystem* s) { systems_.push_back(s); }
    void RemoveSystem(EngineSystem* s);

    // Runs one frame of `unscaledDt` seconds.
    void Frame(float unscaledDt);

    // Scene loads (SceneManager calls these). Take effect at the end of the frame.
    void RequestLoad(int buildIndex);
    void RequestLoad(std::string_view name);
    bool loadPending() const { return pendingLoad_ >= 0; }
    // Builds a scene now (outside the frame), replacing the loaded one: for tests and start-up.
    // Returns "" or the error, which the caller reports; on error the old scene stays.
    std::string LoadNow(int buildIndex);
    // The error of the last load that failed, cleared by the next successful one.
    const std::string& lastLoadError() const { return lastLoadError_; }
    // Number of scene loads completed (the runner waits on it).
    uint64_t loadCount() const { return loadCount_; }

    // The transforms of this runtime's scenes followed by a mirror, and which of them moved.
    TransformMoves& transformMoves() { return transformMoves_; }

    // Depth-first over the survivors' scene and then the loaded scene (hierarchy order).
    template <class F>
    void ForEachObject(F&& fn) {
        active_->ForEachObject(fn);
        survivors_->ForEachObject(fn);
    }
    // The object at "/Root/Child" in the loaded scene, then among survivors.
    GameObject* FindPath(std::string_view path);

    // Internals used by GameObject, Component and the routine awaiters.
    void QueueDestroy(GameObject* o);
    void QueueDestroy(Component* c);
    void OnActivated(GameObject& o);   // o became active in hierarchy
    void OnDeactivated(GameObject& o); // o stopped being active in hierarchy
    void AwakeAndEnable(Component& c); // a component added to a live, active object
    void SetComponentEnabled(Component& c, bool on);
    void StartRoutine(Component& owner, Routine::Handle h);
    void StopRoutines(const Component& owner);
    void ScheduleInvoke(Component& owner, const OpInfo& op, float delay);
    void CancelInvokes(const Component& owner);
    bool HasInvokes(const Component& owner) const;
    // How many routines and scheduled calls are waiting (benchmarks, tests).
    std::size_t routineCount() const;

private:
    struct RoutineEntry {
        Routine::Handle handle{};
        Component* owner = nullptr;
        const OpInfo* op = nullptr; // scheduled call instead of a routine
        double dueTime = 0;         // scheduled calls only
        uint64_t notBefore = 0;
        bool alive = true;
        bool running = false;
    };

    void InstallScene(std::unique_ptr<Scene> scene);
    std::string BuildScene(int buildIndex, std::unique_ptr<Scene>& out);
    void RunFixedSteps();
    void RunStarts();
    void RunRoutines();
    void EndOfFrame();
    void DestroyNow(GameObject& o);
    void TearDownScene(Scene& scene);
    void TearDownComponent(Component& c);
    void CompactLists();
    void KillEntry(RoutineEntry& e);
    void Listen(Component& c);
    void Enable(Component& c);
    void Disable(Component& c);

    static inline Runtime* current_ = nullptr;
    BuildList buildList_;
    std::unique_ptr<Scene> active_;
    std::unique_ptr<Scene> survivors_;
    std::vector<EngineSystem*> systems_;

    std::vector<Component*> updaters_, fixedUpdaters_, lateUpdaters_, guiDrawers_;
    std::vector<Component*> startQueue_, startBatch_;
    std::vector<GameObject*> destroyObjects_;
    std::vector<Component*> destroyComponents_;
    bool listsDirty_ = false;

    std::vector<RoutineEntry> routines_;
    std::size_t deadRoutines_ = 0;

    int pendingLoad_ = -1;
    std::string lastLoadError_;
    uint64_t loadCount_ = 0;
    double fixedAccumulator_ = 0;
    float acceptedTimeScale_ = 1; // the last time scale a frame ran with
    // Last, clear of the frame loop's lists: touched only by followed transforms' moves and the
    // physics step. The destructor ends the scenes, whose transforms leave it as they go, before
    // it goes.
    TransformMoves transformMoves_;
};

} // namespace rb
