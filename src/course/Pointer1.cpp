#include "course/Pointer1.h"

#include <string>

#include "level/Countdown.h"
#include "platform/core/Debug.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
constexpr HazardContacts::Rule kWaterRules[] = {
    {"Bomb", HazardContacts::Contact::Collision, HazardContacts::Reaction::Blast},
    {"NewHurdles", HazardContacts::Contact::Collision, HazardContacts::Reaction::HurdleCrash},
    {"Barrel", HazardContacts::Contact::Collision, HazardContacts::Reaction::BarrelBlast},
    {"DeadEnd", HazardContacts::Contact::TriggerEnter, HazardContacts::Reaction::DeadEnd},
    {"flip", HazardContacts::Contact::TriggerEnter, HazardContacts::Reaction::FlipRelease},
    {"Finish", HazardContacts::Contact::TriggerStay, HazardContacts::Reaction::Finish},
};
// Dead ends a rider survives per level run; the next one fails the level.
constexpr int kRevives = 2;
// Drag that slows the bike to a stand in the finish zone.
constexpr float kFinishDrag = 0.8f;
} // namespace

Pointer1::Pointer1() : HazardContacts(kWaterRules) {}

void Pointer1::Awake() {
    HazardContacts::Awake();
    count = 0;
}

LevelController* Pointer1::controller() const {
    return gm.get();
}

Routine Pointer1::DeadEnd() {
    Debug::Log("Collision Detected");
    if (Rigidbody* b = body.get()) b->constraints = RigidbodyConstraints::FreezeAll;
    SetSound(true);
    Show(WaterSplash, true);
    SetCameraFollowing(false);
    co_await Wait(1.0f);
    Debug::Log(std::to_string(count));
    // A run already lost (a blast before the fall) or won is not revived: the failure panel
    // stays up. It is not failed a second time either.
    LevelController* level = controller();
    const bool open = !level || level->outcome() == LevelController::Outcome::Open;
    if (count >= kRevives || !open) {
        if (level && open) {
            level->SayWhyFailed("Fell into the water");
            level->Gamefail();
        }
        Show(Play_panal, false);
        MakeKinematic();
        SetSound(false);
        Show(WaterSplash, false);
    } else {
        if (level) level->Revive();
        count = count + 1;
        Show(WaterSplash, false);
        SetSound(false);
    }
}

Routine Pointer1::Finish() {
    Debug::Log("Collision Detected");
    // Stopped at once, so time cannot run out before the completion.
    if (Countdown* t = time.get()) t->SetEnabled(false);
    if (Rigidbody* b = body.get()) b->drag = kFinishDrag;
    Show(winconfetti, true);
    co_await Wait(0.4f);
    MakeKinematic();
    Debug::Log("Collision Detected");
    Show(Play_panal, false);
    co_await Wait(5.0f);
    if (LevelController* c = controller()) c->GameCompleat();
}

} // namespace rb
