#include "course/HazardContacts.h"

#include "level/Countdown.h"
#include "level/LevelController.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
// Seconds from a crash to the game-over panel.
constexpr float kGameOverDelay = 1.5f;
// Seconds the camera lets go of the bike over a flip ramp.
constexpr float kFlipRelease = 0.5f;
} // namespace

void HazardContacts::Awake() {
    body = GetComponent<Rigidbody>();
    time = GetComponent<Countdown>();
}

void HazardContacts::OnCollisionEnter(const Collision& collision) {
    if (collision.gameObject) Dispatch(Contact::Collision, *collision.gameObject);
}

void HazardContacts::OnTriggerEnter(GameObject& other) {
    Dispatch(Contact::TriggerEnter, other);
}

void HazardContacts::OnTriggerStay(GameObject& other) {
    Dispatch(Contact::TriggerStay, other);
}

void HazardContacts::Dispatch(Contact contact, GameObject& other) {
    const Rule* match = nullptr;
    for (const Rule& r : rules_)
        if (r.contact == contact && other.CompareTag(r.tag)) {
            match = &r;
            break;
        }
    if (!match) return;
    // The level's outcome is the controller's: a crash loses the run at once, a finish wins it,
    // and neither can overturn the other (a wreck rolling on, a bomb touched after the line).
    using Outcome = LevelController::Outcome;
    LevelController* level = controller();
    const auto decide = [level](Outcome o) { return !level || level->Decide(o); };
    switch (match->reaction) {
    case Reaction::Blast:
        if (!decide(Outcome::Failed)) break;
        if (level) level->SayWhyFailed("Blown up by a bomb");
        Blast(other);
        break;
    case Reaction::HurdleCrash:
        if (!decide(Outcome::Failed)) break;
        if (level) level->SayWhyFailed("Crashed into a hurdle");
        Run(HurdleCrash());
        break;
    case Reaction::BarrelBlast:
        if (!decide(Outcome::Failed)) break;
        if (level) level->SayWhyFailed("Blown up by a barrel");
        Run(BarrelBlast());
        break;
    case Reaction::DeadEnd:
        // Its end (a failure, or a Water revive) is settled after its wait.
        if (!level || level->outcome() != Outcome::Completed) Run(DeadEnd());
        break;
    case Reaction::FlipRelease:
        Run(FlipRelease());
        break;
    case Reaction::Finish:
        // Reported every physics step while the vehicle stays in the zone.
        if (finishStarted_ || !decide(Outcome::Completed)) return;
        finishStarted_ = true;
        Run(Finish());
        break;
    }
}

// The level's controller keeps the vehicle's sequences: pausing deactivates the vehicle, which
// ends the routines of its own components, and a crash, a fall or a finish paused during its wait
// then never came to its end (no failure panel, no completion, the level stuck). The waits count
// game time, so the pause holds them all the same. Without a controller the vehicle keeps them.
void HazardContacts::Run(Routine r) {
    LevelController* level = controller();
    if (level && level->isActiveAndEnabled())
        level->StartRoutine(std::move(r));
    else
        StartRoutine(std::move(r));
}

void HazardContacts::Blast(GameObject& bomb) {
    Debug::Log("Collision Detected");
    Show(explosion, true);
    SetSound(true);
    if (BikeAnimation* a = anim.get()) a->nechayGhir();
    // Gone at the end of the frame, so the same bomb cannot blast twice.
    Destroy(&bomb);
    Run(AfterBlast());
}

Routine HazardContacts::AfterBlast() {
    co_await Wait(kGameOverDelay);
    GameOverStep();
}

Routine HazardContacts::HurdleCrash() {
    Debug::Log("Collision Detected");
    SetCameraFollowing(false);
    MakeKinematic();
    co_await Wait(kGameOverDelay);
    GameOverStep();
}

Routine HazardContacts::BarrelBlast() {
    Debug::Log("Collision Detected");
    Show(explosion, true);
    co_await Wait(kGameOverDelay);
    GameOverStep();
}

Routine HazardContacts::FlipRelease() {
    Debug::Log("flip");
    SetCameraFollowing(false);
    co_await Wait(kFlipRelease);
    SetCameraFollowing(true);
}

void HazardContacts::GameOverStep() {
    Show(gameover, true);
    if (Countdown* t = time.get()) t->SetEnabled(false);
    Show(Play_panal, false);
}

void HazardContacts::SetCameraFollowing(bool on) {
    if (BikeCamera* c = cam.get()) c->SetEnabled(on);
}

void HazardContacts::SetSound(bool on) {
    if (AudioSource* s = source.get()) s->SetEnabled(on);
}

void HazardContacts::MakeKinematic() {
    if (Rigidbody* b = body.get()) b->isKinematic = true;
}

void HazardContacts::Show(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->SetActive(on);
}

} // namespace rb
