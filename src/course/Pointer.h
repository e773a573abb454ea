#pragma once
// The Sky-mode contact handler on the player's vehicle: bombs blow up, hurdles crash, a dead end
// fails the level, staying in the finish zone completes it (under a burst of confetti, when the
// vehicle has one). Barrels and flip ramps mean nothing here.
#include "course/HazardContacts.h"
#include "level/Gamemanager.h"

namespace rb {

class Pointer : public HazardContacts {
public:
    Pointer();

    Ref<Gamemanager> gm;
    Ref<GameObject> winconfetti;

protected:
    LevelController* controller() const override;
    Routine DeadEnd() override;
    Routine Finish() override;
};

} // namespace rb
