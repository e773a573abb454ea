#pragma once
// A time pickup of the Water courses: riding into it adds 5 s to the countdown (Timer1), shows
// its notice for 1.1 s of game time and then the pickup is gone. Its first child is the model,
// hidden at the first entry; entries until it is gone each add 5 s again.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace rb {

class Gamemanager1;
class GameObject;

class TimerSet : public Component {
public:
    Ref<GameObject> text; // the notice
    Ref<Gamemanager1> gm; // declared by the scenes; nothing uses it

    void OnTriggerEnter(GameObject& other) override;

private:
    Routine Pickup();
};

} // namespace rb
