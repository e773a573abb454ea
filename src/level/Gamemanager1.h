#pragma once
// The Water-mode level controller (keys "clevel" and "cUnlockedLevel", 10 levels, a countdown).
#include "level/LevelController.h"

namespace rb {

class Gamemanager1 : public LevelController {
public:
    Gamemanager1();

    Ref<GameObject> startposition; // the object named "startPos", found at level open

    // Class-wide run values.
    static inline Ref<Gamemanager1> instance;
    static inline bool isBackHome = false;
    static inline bool isRevive = false;
    static inline bool isdoublereward = false;
    static inline bool isSkip = false;

    // Application start: all of the above empty again.
    static void ResetClassValues();

    // The end-of-level camera orbit: while `Ended`, RACam circles the vehicle.
    void Update() override;

protected:
    void ClaimInstance() override;
    void PlaceAtStartPoint() override;
    GameObject* StartPoint() const override;
};

} // namespace rb
