#pragma once
// A checkpoint volume of a level's checkpoint set. When the vehicle passes, the checkpoint
// becomes the level controller's revive point (the one entered last, not the furthest), its
// sound plays and its marker (child 0) is hidden; the class-wide flag records that a checkpoint
// has been passed in this level load.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class Gamemanager;
class Gamemanager1;
class GameObject;

class checkpointEnter : public Component {
public:
    Ref<Gamemanager> gm;
    Ref<Gamemanager1> gm1;
    bool waterMode = false;

    // Class-wide: a checkpoint has been passed since the last level start (cleared there).
    static inline bool checkpointTriger = false;

    void OnTriggerEnter(GameObject& other) override;

    // Application start.
    static void ResetClassValues() { checkpointTriger = false; }
};

} // namespace rb
