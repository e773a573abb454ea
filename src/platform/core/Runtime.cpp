/*
 * Drives the game: each Frame advances the clocks, then runs fixed steps, queued Starts, Update,
 * routines, LateUpdate, GUI and rendering, and ends with queued destroys and a requested scene
 * load. Listen enters a component in the callback lists, which hold raw pointers, so
 * TearDownComponent and CompactLists must take it out before its memory is freed. Coroutines and
 * delayed operations share the list routines_, and a count in each owner lets searches for idle
 * components stop early. Destroys and loads requested from callbacks wait for EndOfFrame, so the
 * loops over the lists do not shrink them while they run.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/core/Debug.h"
#include "platform/core/Input.h"
#include "platform/core/MainThread.h"
#include "platform/core/Reflection.h"
#include "platform/core/SceneLoader.h"
#include "platform/core/Time.h"

namespace rb {
namespace {
// Waits compare with a little slack so that, say, 60 frames of 1/60 s complete a 1 s wait.
constexpr double kTimeSlack = 1e-7;
} // namespace

Runtime::Runtime() {
    assert(!current_ && "one runtime at a time");
    current_ = this;
    Time::Reset();
    Input::Reset();
    MainThread::Clear();
    // An empty scene stands in until the first load, so FindPath and InstallScene have an active
    // scene to work on.
    active_ = std::make_unique<Scene>("", -1);
    active_->live_ = true;
    survivors_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
    survivors_->live_ = true;
    updaters_.reserve(256);
    routines_.reserve(256);
}

Runtime::~Runtime() {
    // A normal exit: everything is disabled and destroyed, survivors included.
    TearDownScene(*active_);
    TearDownScene(*survivors_);
    for (auto& e : routines_)
        if (e.alive && e.handle) e.handle.destroy();
    routines_.clear();
    active_.reset();
    survivors_.reset();
    // Cleared last, so that callbacks and destructors run by the teardown can still reach
    // Current().
    current_ = nullptr;
}

Runtime& Runtime::Current() {
    assert(current_ && "no runtime");
    return *current_;
}

void Runtime::RemoveSystem(EngineSystem* s) {
    systems_.erase(std::remove(systems_.begin(), systems_.end(), s), systems_.end());
}

GameObject* Runtime::FindPath(std::string_view path) {
    // The active scene wins when both scenes hold an object at the same path.
    if (GameObject* o = active_->FindPath(path)) return o;
    return survivors_->FindPath(path);
}

// ---------------------------------------------------------------------------------------------
// Frame

void Runtime::Frame(float unscaledDt) {
    if (!std::isfinite(Time::timeScale) || Time::timeScale < 0) {
        // Scripts write the scale directly; a NaN would make game time NaN (every wait ends at
        // once) and a negative scale would run time backwards.
        char text[96];
        std::snprintf(text, sizeof text, "time scale %g refused: it must be a finite number >= 0; keeping %g",
                      static_cast<double>(Time::timeScale), static_cast<double>(acceptedTimeScale_));
        Debug::LogError(text);
        Time::timeScale = acceptedTimeScale_;
    }
    acceptedTimeScale_ = Time::timeScale;
    // A long hitch counts as maxDeltaTime at most and a negative delta as 0, so neither clock can
    // run backwards.
    Time::unscaledDeltaTime = std::clamp(unscaledDt, 0.0f, Time::maxDeltaTime);
    Time::held = false;
    for (const EngineSystem* s : systems_)
        Time::held = Time::held || s->HoldsGameTime();
    // A frame of 0.02 s at scale 0.5 gives 0.01 s of game time. While any system holds game time
    // this is 0, yet unscaledTime still advances, so realtime waits go on.
    Time::deltaTime = Time::held ? 0.0f : Time::unscaledDeltaTime * Time::timeScale;
    Time::time += Time::deltaTime;
    Time::unscaledTime += Time::unscaledDeltaTime;
    ++Time::frameCount;

    for (EngineSystem* s : systems_)
        s->FrameStart();
    MainThread::RunQueued();
    Input::BeginFrame();
    for (EngineSystem* s : systems_)
        s->BeginFrame();

    // Fixed steps come before Starts, so a component started in this frame gets its first
    // FixedUpdate in a later frame.
    RunFixedSteps();
    RunStarts();

    // An Update may awaken new components and grow this list, hence the index. The newcomers are
    // reached in the same pass but skipped, because started_ stays false until the next RunStarts.
    for (std::size_t i = 0; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->runnable_ && c->started_) c->Update();
    }
    // Routines run between Update and LateUpdate, so LateUpdate sees what they changed in this
    // frame.
    RunRoutines();
    for (std::size_t i = 0; i < lateUpdaters_.size(); ++i) {
        Component* c = lateUpdaters_[i];
        if (c->runnable_ && c->started_) c->LateUpdate();
    }

    for (EngineSystem* s : systems_)
        s->BeforeGUI();
    for (std::size_t i = 0; i < guiDrawers_.size(); ++i) {
        Component* c = guiDrawers_[i];
        if (c->runnable_ && c->started_) c->OnGUI();
    }
    for (EngineSystem* s : systems_)
        s->Render();

    EndOfFrame();
    for (EngineSystem* s : systems_)
        s->EndFrame();
}

void Runtime::RunFixedSteps() {
    const double step = Time::fixedDeltaTime;
    // A frame steps at most maxDeltaTime of game time; the rest is dropped, so a large time scale
    // slows physics down against game time instead of stalling the frame in steps.
    fixedAccumulator_ += std::min(Time::deltaTime, Time::maxDeltaTime);
    if (fixedAccumulator_ + kTimeSlack < step) return;
    // While stepping, deltaTime reads as the fixed step, so code shared with Update works in
    // FixedUpdate too; the frame's own value is put back afterwards.
    const float frameDelta = Time::deltaTime;
    Time::inFixedTimeStep = true;
    Time::deltaTime = Time::fixedDeltaTime;
    // With a step of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried over to the next
    // frame.
    while (fixedAccumulator_ + kTimeSlack >= step) {
        fixedAccumulator_ -= step;
        Time::fixedTime += step;
        for (std::size_t i = 0; i < fixedUpdaters_.size(); ++i) {
            Component* c = fixedUpdaters_[i];
            if (c->runnable_ && c->started_) c->FixedUpdate();
        }
        for (EngineSystem* s : systems_)
            s->FixedStep(Time::fixedDeltaTime);
    }
    // The slack can let a step run on slightly too little time, which leaves a tiny negative
    // remainder.
    if (fixedAccumulator_ < 0) fixedAccumulator_ = 0;
    Time::deltaTime = frameDelta;
    Time::inFixedTimeStep = false;
}

void Runtime::RunStarts() {
    // Components queued while Start runs start in the next frame.
    startBatch_.swap(startQueue_);
    for (std::size_t i = 0; i < startBatch_.size(); ++i) {
        Component* c = startBatch_[i];
        // Cleared even when Start is skipped below: a component disabled since it was queued keeps
        // started_ false, and the next Enable must be able to queue it again.
        c->startQueued_ = false;
        if (c->runnable_ && !c->started_) {
            // Set before the call, so a Start that disables and re-enables its own component does
            // not queue a second Start.
            c->started_ = true;
            c->Start();
        }
    }
    startBatch_.clear();
}

void Runtime::RunRoutines() {
    const uint64_t frame = Time::frameCount;
    // Indexes, not references: a resumed routine may start others and grow the list.
    for (std::size_t i = 0; i < routines_.size(); ++i) {
        if (!routines_[i].alive || frame < routines_[i].notBefore) continue;
        if (routines_[i].op) {
            if (Time::time + kTimeSlack < routines_[i].dueTime) continue;
            Component* owner = routines_[i].owner;
            const OpInfo* op = routines_[i].op;
            // The entry dies before the call, so the operation can schedule itself again and
            // HasInvokes no longer counts this one. Owner and op were copied out first because the
            // call may grow the list.
            KillEntry(routines_[i]);
            CallOp(*owner, *op, Arg::None());
            continue;
        }
        auto& p = routines_[i].handle.promise();
        double now = p.unscaled ? Time::unscaledTime : Time::time;
        if (now + kTimeSlack < p.resumeAt) continue;
        Routine::Handle h = routines_[i].handle;
        // Marks the frame as executing: a stop from inside the body then leaves the handle alone,
        // and it is destroyed below once resume returns.
        routines_[i].running = true;
        h.resume();
        RoutineEntry& e = routines_[i];
        e.running = false;
        if (!e.alive) {
            h.destroy(); // stopped while it ran; its owner's count was settled then
        } else if (h.promise().finished) {
            KillEntry(e);
        }
    }
    // Dead entries are swept in bulk after the pass, when no index is in use: 100 dead of 150 are
    // removed, 70 dead of 200 are left. The order of the survivors, and so their resume order, is
    // kept.
    if (deadRoutines_ > 64 && deadRoutines_ * 2 > routines_.size()) {
        std::erase_if(routines_, [](const RoutineEntry& e) { return !e.alive; });
        deadRoutines_ = 0;
    }
}

// Marks an entry dead without removing it, so callers may be looping over the list. The early
// return keeps deadRoutines_ and the owner's count from being adjusted twice for one entry.
void Runtime::KillEntry(RoutineEntry& e) {
    if (!e.alive) return;
    e.alive = false;
    ++deadRoutines_;
    if (e.owner && e.owner->routineEntries_ > 0) --e.owner->routineEntries_;
    // A routine stopped from inside its own body is destroyed once it suspends (RunRoutines).
    if (e.handle && !e.running) e.handle.destroy();
    if (!e.running) e.handle = nullptr;
}

void Runtime::StartRoutine(Component& owner, Routine::Handle h) {
    // A null op marks the entry as a coroutine; ScheduleInvoke stores an op and an empty handle
    // instead.
    routines_.push_back({h, &owner, nullptr, 0, 0, true, false});
    ++owner.routineEntries_;
    std::size_t i = routines_.size() - 1;
    routines_[i].running = true;
    // The body runs right here up to its first wait. It may start further routines and grow the
    // list, so the entry is looked up again by index afterwards.
    h.resume();
    RoutineEntry& e = routines_[i];
    e.running = false;
    if (!e.alive)
        h.destroy();
    else if (h.promise().finished)
        KillEntry(e);
}

void Runtime::StopRoutines(const Component& owner) {
    if (owner.routineEntries_ == 0) return;
    for (auto& e : routines_)
        if (e.alive && e.owner == &owner && !e.op) KillEntry(e);
}

void Runtime::ScheduleInvoke(Component& owner, const OpInfo& op, float delay) {
    // Both limits must be met: scheduled at time 5 in frame 100 with a delay of 0.5, it waits for
    // time 5.5 and at least frame 101. The entry keeps a pointer to op, which must outlive it.
    routines_.push_back({{}, &owner, &op, Time::time + delay, Time::frameCount + 1, true, false});
    ++owner.routineEntries_;
}

void Runtime::CancelInvokes(const Component& owner) {
    if (owner.routineEntries_ == 0) return;
    for (auto& e : routines_)
        if (e.alive && e.owner == &owner && e.op) KillEntry(e);
}

bool Runtime::HasInvokes(const Component& owner) const {
    if (owner.routineEntries_ == 0) return false;
    for (const auto& e : routines_)
        if (e.alive && e.owner == &owner && e.op) return true;
    return false;
}

std::size_t Runtime::routineCount() const {
    // Dead entries stay in the list until the next sweep, so they are subtracted.
    return routines_.size() - deadRoutines_;
}

// ---------------------------------------------------------------------------------------------
// Lifecycle

void Runtime::Listen(Component& c) {
    // Entered once and kept while disabled; the frame loops test runnable_ instead, so toggling a
    // component does not change its place in the call order.
    if (c.listed_) return;
    c.listed_ = true;
    if (c.callbacks_ & callback::Update) updaters_.push_back(&c);
    if (c.callbacks_ & callback::FixedUpdate) fixedUpdaters_.push_back(&c);
    if (c.callbacks_ & callback::LateUpdate) lateUpdaters_.push_back(&c);
    if (c.callbacks_ & callback::OnGUI) guiDrawers_.push_back(&c);
}

void Runtime::Enable(Component& c) {
    if (c.runnable_ || c.destroyQueued_) return;
    // Set before OnEnable, so a nested Enable returns at once. Start is not called here but
    // queued, at most once at a time.
    c.runnable_ = true;
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        startQueue_.push_back(&c);
    }
    c.OnEnable();
}

void Runtime::Disable(Component& c) {
    if (!c.runnable_) return;
    // Lowered before the callback, so an OnDisable that disables its own component again does not
    // recurse.
    c.runnable_ = false;
    c.OnDisable();
}

void Runtime::AwakeAndEnable(Component& c) {
    Ref<GameObject> owner(c.gameObject_);
    if (!c.awoken_) {
        c.awoken_ = true;
        Listen(c);
        c.Awake();
    }
    // Awake may have deactivated the object or disabled the component, so both are checked after
    // it.
    if (owner && owner->activeInHierarchy() && c.enabled_) Enable(c);
}

void Runtime::SetComponentEnabled(Component& c, bool on) {
    // Nothing to do yet for a sleeping component: AwakeAndEnable reads enabled_ when its object
    // becomes active. Disabling this way leaves the component's routines running, unlike
    // deactivating the object.
    if (!c.gameObject_->activeInHierarchy() || !c.awoken_) return;
    if (on)
        Enable(c);
    else
        Disable(c);
}

void Runtime::OnActivated(GameObject& o) {
    Ref<GameObject> self(&o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        // A callback may destroy or deactivate the object, and the remaining components must then
        // not be awakened.
        if (!self || !o.activeInHierarchy_) return;
        AwakeAndEnable(*o.components_[i]);
    }
}

void Runtime::OnDeactivated(GameObject& o) {
    Ref<GameObject> self(&o);
    for (std::size_t i = 0; i < o.components_.size(); ++i) {
        if (!self || o.activeInHierarchy_) return;
        Component& c = *o.components_[i];
        // Ends coroutines even for components that are already disabled; delayed invokes stay
        // scheduled.
        StopRoutines(c);
        Disable(c);
    }
}

// ---------------------------------------------------------------------------------------------
// Destruction

void Runtime::QueueDestroy(GameObject* o) {
    if (o->destroyQueued_) return;
    o->destroyQueued_ = true;
    // Marking the components too makes Enable refuse them from now on, and later requests to
    // destroy one of them are ignored.
    for (auto& c : o->components_)
        c->destroyQueued_ = true;
    destroyObjects_.push_back(o);
}

void Runtime::QueueDestroy(Component* c) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
    destroyComponents_.push_back(c);
}

void Runtime::TearDownComponent(Component& c) {
    c.destroyQueued_ = true;
    StopRoutines(c);
    CancelInvokes(c);
    if (c.runnable_) {
        c.runnable_ = false;
        c.OnDisable();
    }
    // A component that was never awakened gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    listsDirty_ = true;
}

void Runtime::DestroyNow(GameObject& o) {
    // Children first is not required; parents' OnDisable runs before their children's, as when
    // deactivating. Callbacks may queue more destroys; those run at the next end of frame.
    std::vector<GameObject*> subtree;
    o.CollectSubtree(subtree);
    for (GameObject* g : subtree) {
        g->destroyQueued_ = true;
        for (auto& c : g->components_)
            TearDownComponent(*c);
    }
    // Must come before the release below, since the callback lists still point at these
    // components.
    CompactLists();
    Scene& scene = o.scene();
    if (o.transform().parent())
        o.transform().DetachFromParent();
    else
        scene.RemoveRoot(&o);
    // Free children before parents so no transform points at freed memory while it goes.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it)
        scene.Release(*it).reset();
}

void Runtime::CompactLists() {
    if (!listsDirty_) return;
    listsDirty_ = false;
    // Reads the flag through the raw pointers, so the components must still exist. It also drops
    // those queued for destruction but not yet torn down.
    auto gone = [](Component* c) { return c->destroyQueued_; };
    std::erase_if(updaters_, gone);
    std::erase_if(fixedUpdaters_, gone);
    std::erase_if(lateUpdaters_, gone);
    std::erase_if(guiDrawers_, gone);
    std::erase_if(startQueue_, gone);
}

void Runtime::EndOfFrame() {
    if (!destroyComponents_.empty()) {
        std::vector<Component*> batch;
        // Swapped out so that components queued by the callbacks below go to a fresh list, handled
        // at the next end of frame.
        batch.swap(destroyComponents_);
        for (Component* c : batch) {
            // Its object may have gone first.
            GameObject* o = c->gameObject_;
            bool objectGoing = o->destroyQueued_;
            if (objectGoing) continue;
            TearDownComponent(*c);
            // Erasing the component from its object frees it, so the callback lists must let go of
            // it first.
            CompactLists();
            auto& list = o->components_;
            auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
            if (it != list.end()) list.erase(it);
        }
    }
    if (!destroyObjects_.empty()) {
        // Destroying a parent also frees a child queued in the same batch; the child's Ref then
        // reads as null and is skipped.
        std::vector<Ref<GameObject>> batch(destroyObjects_.begin(), destroyObjects_.end());
        destroyObjects_.clear();
        for (auto& r : batch)
            if (GameObject* o = r.get()) DestroyNow(*o);
    }
    if (pendingLoad_ >= 0) {
        int index = pendingLoad_;
        // Reset before loading, so a load requested by an Awake of the new scene survives until
        // the next end of frame.
        pendingLoad_ = -1;
        // Nobody waits on a load the game requested: the log says why it failed.
        if (std::string e = LoadNow(index); !e.empty()) Debug::LogError("scene load failed: " + e);
    }
}

// ---------------------------------------------------------------------------------------------
// Scene loading

void Runtime::RequestLoad(int buildIndex) {
    if (!buildList_.At(buildIndex)) {
        Debug::LogError("LoadScene: no scene at build index " + std::to_string(buildIndex));
        return;
    }
    // The last valid request in a frame wins; a refused one leaves an earlier request in place.
    pendingLoad_ = buildIndex;
}

void Runtime::RequestLoad(std::string_view name) {
    int index = buildList_.IndexOf(name);
    if (index < 0) {
        Debug::LogError("LoadScene: no scene named " + std::string(name));
        return;
    }
    pendingLoad_ = index;
}

std::string Runtime::BuildScene(int buildIndex, std::unique_ptr<Scene>& out) {
    const BuildEntry* entry = buildList_.At(buildIndex);
    if (!entry) return "no scene at build index " + std::to_string(buildIndex);
    auto scene = std::make_unique<Scene>(entry->name, buildIndex);
    std::string error =
        entry->build ? entry->build(*scene) : SceneLoader::LoadFile(entry->file, *scene).message();
    if (!error.empty()) return error;
    out = std::move(scene);
    return {};
}

// The new scene is built completely before the old one is touched, so a failed load leaves the
// current scene running.
std::string Runtime::LoadNow(int buildIndex) {
    std::unique_ptr<Scene> scene;
    std::string error = BuildScene(buildIndex, scene);
    if (!error.empty()) {
        lastLoadError_ = error;
        return error;
    }
    lastLoadError_.clear();
    InstallScene(std::move(scene));
    return {};
}

void Runtime::TearDownScene(Scene& scene) {
    // Callbacks first, for the whole scene, then the objects go all at once with their scene.
    std::vector<Ref<GameObject>> objects;
    objects.reserve(scene.objectCount());
    scene.ForEachObject([&](GameObject& o) { objects.emplace_back(&o); });
    for (auto& r : objects)
        if (GameObject* o = r.get()) {
            o->destroyQueued_ = true;
            for (auto& c : o->components_)
                TearDownComponent(*c);
        }
    CompactLists();
}

void Runtime::InstallScene(std::unique_ptr<Scene> scene) {
    // Survivors are left alone, so their objects and routines carry on across the load.
    TearDownScene(*active_);
    active_ = std::move(scene);
    active_->live_ = true;

    // Every Awake of the scene before any OnEnable, and all of that before any Start.
    std::vector<Ref<Component>> awake;
    active_->ForEachObject([&](GameObject& o) {
        if (!o.activeInHierarchy()) return;
        for (auto& c : o.components_)
            awake.emplace_back(c.get());
    });
    for (auto& r : awake) {
        Component* c = r.get();
        // An earlier Awake may have destroyed or deactivated this component's object, or already
        // awakened the component by activating something.
        if (!c || c->awoken_ || !c->gameObject_->activeInHierarchy()) continue;
        c->awoken_ = true;
        Listen(*c);
        c->Awake();
    }
    for (auto& r : awake) {
        Component* c = r.get();
        if (c && c->awoken_ && c->enabled_ && c->gameObject_->activeInHierarchy()) Enable(*c);
    }
    ++loadCount_;
    // Systems hear of the scene after its Awake and OnEnable calls, while its Starts still wait
    // for the next RunStarts.
    for (EngineSystem* s : systems_)
        s->SceneLoaded(*active_);
}

} // namespace rb
