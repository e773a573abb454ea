#include "level/b.h"

#include <string>

#include "level/LevelHelpers.h"
#include "level/checkpointEnter.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
void ReloadScene() {
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}
} // namespace

void b::Start() {
    lvl = StoredIndexInRange(keys::level, PrefStore::GetInt(keys::level), lvls.size(), "the stage list");
    if (lvl < static_cast<int>(lvls.size())) Show(lvls[lvl], true);
    if (lvlNo) lvlNo->text = std::to_string(lvl + 1);
    Target = GameObject::FindWithTag("Player");
    checkpointEnter::checkpointTriger = false;
}

void b::levelComplete() {
    if (!DecideOutcome(outcome_, RunOutcome::Completed)) return;
    Show(complePanel, true);
    PrefStore::SetInt(keys::level, lvl + 1);
}

void b::next() {
    ReloadScene();
}

void b::lvlFail() {
    if (!DecideOutcome(outcome_, RunOutcome::Failed)) return;
    Show(failPanel, true);
    // Held where it failed until a revive: a vehicle falling on behind the panel would pass
    // every catch under the course and leave its speed climbing on the ride display.
    if (Rigidbody* body = Target ? BodyOf(*Target) : nullptr) {
        body->SetVelocity(Vector3{});
        body->SetAngularVelocity(Vector3{});
        body->isKinematic = true;
    }
}

void b::Revive() {
    // A finished stage has no failure to undo.
    if (outcome_ == RunOutcome::Completed) return;
    if (!checkpointEnter::checkpointTriger) {
        ReloadScene();
        return;
    }
    chechpoints();
    Show(failPanel, false);
    Show(playPanel, true);
    if (Target)
        if (Rigidbody* body = BodyOf(*Target)) body->isKinematic = false;
    outcome_ = RunOutcome::Open;
}

void b::chechpoints() {
    if (cam) cam->SetEnabled(true);
    if (Target && checkpoinPos) PlaceAtRest(*Target, checkpoinPos->transform());
    if (cam) cam->Switch = 0;
}

} // namespace rb
