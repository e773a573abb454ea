/*
 * Prepares the global state first (registered types, an empty log, an in-memory store, reset
 * settings), then builds a physics world and a runtime that steps it. A build function, when
 * given, becomes a scene that is loaded before the constructor returns.
 */
#include "support/World.h"

#include <cmath>

#include "app/Registration.h"
#include "platform/core/Debug.h"
#include "platform/store/MemoryPrefBackend.h"
#include "platform/store/PrefStore.h"
#include "platform/store/Settings.h"
#include "support/TestTypes.h"

namespace rb::test {

World::World(std::function<void(Scene&)> build) {
    RegisterAllTypes();
    RegisterTestTypes();
    Debug::SetEcho(false);
    Debug::Clear();
    PrefStore::Open(std::make_unique<MemoryPrefBackend>());
    Settings::Reset();
    physics_ = std::make_unique<PhysicsWorld>();
    runtime_ = std::make_unique<Runtime>();
    runtime_->AddSystem(physics_.get());
    if (build) {
        int index = AddScene("Fixture", std::move(build));
        runtime_->LoadNow(index);
    }
}

World::~World() {
    // The runtime holds a plain pointer to the physics world, so it must go first; the store
    // closes once both are gone.
    runtime_.reset();
    physics_.reset();
    PrefStore::Close();
}

int World::AddScene(const std::string& name, std::function<void(Scene&)> build) {
    return runtime_->buildList().Add({name, "", [build = std::move(build)](Scene& s) {
                                          build(s);
                                          return std::string{};
                                      }});
}

GameObject* World::Create(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent ? &parent->transform() : nullptr);
}

void World::RunFor(float seconds, float dt) {
    // Part frames round up: 0.02 s at 1/60 is 1.2, so 2 frames run. The 1e-4 stops a quotient just
    // over 60 from becoming 61.
    int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4));
    Frames(frames, dt);
}

} // namespace rb::test
