#pragma once
// The finish volume. When the vehicle rides in, the finish effect (child 0) comes on, the
// countdown stops (Water) and the level camera object goes off; 0.4 s of game time later the
// vehicle stops where it is, and 5 s after that the level controller completes the level.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace rb {

class Gamemanager;
class Gamemanager1;
class GameObject;

class LevelComplete : public Component {
public:
    Ref<Gamemanager> gm;
    Ref<Gamemanager1> gm1;
    bool iswaterlevel = false;

    void OnTriggerEnter(GameObject& other) override;

private:
    // `vehicle` is held weakly: a vehicle gone meanwhile is simply not stopped.
    Routine Finish(Ref<GameObject> vehicle);
};

} // namespace rb
