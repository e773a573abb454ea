#pragma once
// The Water-mode contact handler on the player's vehicle. Beside the Sky reactions, barrels blow
// up and flip ramps let the camera go for a moment; a dead end splashes and revives the rider
// twice per level run before the third fails the level; the finish stops the countdown at once.
#include "course/HazardContacts.h"
#include "level/Gamemanager1.h"

namespace rb {

class Pointer1 : public HazardContacts {
public:
    Pointer1();

    Ref<GameObject> WaterSplash;
    Ref<GameObject> winconfetti;
    Ref<Gamemanager1> gm;

    // Water dead ends survived in this level run (0, 1, 2); back to 0 whenever a Pointer1 is
    // created, that is at every level scene load.
    static inline int count = 0;
    // Application start.
    static void ResetClassValues() { count = 0; }

    void Awake() override;

protected:
    LevelController* controller() const override;
    Routine DeadEnd() override;
    Routine Finish() override;
};

} // namespace rb
