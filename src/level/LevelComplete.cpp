/*
 * Turns the player's contact with the finish volume into a timed routine that ends in
 * GameCompleat. The run is decided at the contact, before the waits, so a Gamefail arriving during
 * them is refused. GameCompleat asks Decide again and gets true, because the same outcome may
 * repeat.
 */
#include "level/LevelComplete.h"

#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/LevelHelpers.h"
#include "level/Timer1.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

void LevelComplete::OnTriggerEnter(GameObject& other) {
    // The tag is read from the touching object itself, not its parents.
    if (!other.CompareTag("Player")) return;
    // A wreck rolling over the line after the level was lost finishes nothing.
    LevelController* level =
        iswaterlevel ? static_cast<LevelController*>(gm1.get()) : static_cast<LevelController*>(gm.get());
    if (level && !level->Decide(LevelController::Outcome::Completed)) return;
    StartRoutine(Finish(Ref<GameObject>(other)));
}

Routine LevelComplete::Finish(Ref<GameObject> vehicle) {
    if (Transform* effect = transform().GetChild(0)) effect->gameObject().SetActive(true);
    if (iswaterlevel) {
        if (gm1 && gm1->mancamera) gm1->mancamera->SetActive(false);
        if (vehicle)
            if (auto* countdown = vehicle->GetComponent<Timer1>()) countdown->SetEnabled(false);
    } else {
        if (gm && gm->mancamera) gm->mancamera->SetActive(false);
    }
    co_await Wait(0.4f);
    // Tested again after the wait, since the vehicle may have gone meanwhile.
    if (vehicle)
        if (Rigidbody* body = BodyOf(*vehicle)) body->isKinematic = true;
    co_await Wait(5.0f);
    if (iswaterlevel) {
        if (gm1) gm1->GameCompleat();
    } else {
        if (gm) gm->GameCompleat();
    }
}

} // namespace rb
