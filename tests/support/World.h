#pragma once
// A small live world for tests: a runtime with every type registered, a physics world, an
// in-memory store, and a fixture scene built in code. Frames run at a fixed 1/60 s unless told otherwise.
//
//   World w;
//   auto* o = w.Create("Bomb");
//   auto* c = o->AddComponent<Recorder>();
//   w.RunFor(1.0f);
#include <functional>
#include <memory>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace rb::test {

class World {
public:
    static constexpr float kDt = 1.0f / 60.0f;

    // `build` fills the first scene (build index 0) before it is installed, so its objects get the
    // load-time lifecycle; without it the scene starts empty and objects made later are live at once.
    explicit World(std::function<void(Scene&)> build = {});
    ~World();

    Runtime& runtime() { return *runtime_; }
    PhysicsWorld& physics() { return *physics_; }
    Scene& scene() { return runtime_->activeScene(); }

    // Adds a scene built in code to the build list; returns its build index.
    int AddScene(const std::string& name, std::function<void(Scene&)> build);

    GameObject* Create(const std::string& name, GameObject* parent = nullptr);

    void Frame(float dt = kDt) { runtime_->Frame(dt); }
    void Frames(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i)
            Frame(dt);
    }
    // Runs whole frames until `seconds` of unscaled time have passed.
    void RunFor(float seconds, float dt = kDt);

private:
    // Declared first so that it outlives the runtime's objects.
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<Runtime> runtime_;
};

} // namespace rb::test
