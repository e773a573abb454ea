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
};

} // namespace rb
