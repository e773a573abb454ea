/*
 * Supplies the Sky mode's contact table and its two own endings, a fall and a finish. The base
 * class matches a contact against the table and starts the routine; each routine shows its effects
 * first and settles the level after a wait.
 */
#include "course/Pointer.h"

#include "platform/core/Debug.h"

namespace rb {

namespace {
// The base keeps a span over these rows, not a copy, so the table must outlive each Pointer.
constexpr HazardContacts::Rule kSkyRules[] = {
    {"Bomb", HazardContacts::Contact::Collision, HazardContacts::Reaction::Blast},
    {"NewHurdles", HazardContacts::Contact::Collision, HazardContacts::Reaction::HurdleCrash},
    {"DeadEnd", HazardContacts::Contact::TriggerEnter, HazardContacts::Reaction::DeadEnd},
    {"Finish", HazardContacts::Contact::TriggerStay, HazardContacts::Reaction::Finish},
};
} // namespace

Pointer::Pointer() : HazardContacts(kSkyRules) {}

LevelController* Pointer::controller() const {
    return gm.get();
}

Routine Pointer::DeadEnd() {
    SetSound(true);
    SetCameraFollowing(false);
    co_await Wait(1.0f);
    Debug::Log("Collision Detected");
    // Dispatch does not decide the outcome for a dead end; the failure is reported here, one
    // second after the contact.
    if (LevelController* c = controller()) {
        c->SayWhyFailed("Fell off the road");
        c->Gamefail();
    }
    Show(Play_panal, false);
    MakeKinematic();
    SetSound(false);
}

Routine Pointer::Finish() {
    Show(winconfetti, true);
    co_await Wait(0.4f);
    MakeKinematic();
    // The vehicle is held still during this wait; completion comes 2.4 s of game time after the
    // start.
    co_await Wait(2.0f);
    if (LevelController* c = controller()) c->GameCompleat();
}

} // namespace rb
