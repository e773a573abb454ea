#pragma once
// The Sky-mode level controller (keys "level" and "UnlockedLevel", 30 levels).
#include "level/LevelController.h"

namespace rb {

class Gamemanager : public LevelController {
public:
    Gamemanager();

    Ref<GameObject> carsparent; // declared by the scene; nothing uses it

    // Class-wide run values.
    static inline Ref<Gamemanager> instance;
    static inline bool isBackHome = false;
    static inline bool isRevive = false;
    static inline bool isdoublereward = false;
    static inline bool isSkip = false;

    // Application start: all of the above empty again.
    static void ResetClassValues();

protected:
    void ClaimInstance() override;
};

} // namespace rb
