#pragma once
// The Water-mode countdown on each vehicle of the Water scene. It counts the level's time down in
// game time and, when it runs out, stops the vehicle, shows the explosion and fails the level.
// Time pickups add to the class-wide `levelTimer`; revive resets it through `instance`.
#include "level/Countdown.h"

namespace rb {

class Gamemanager1;
class GameObject;
class InputControls;

class Timer1 : public Countdown {
public:
    // Class-wide: remaining seconds of the current level, and the first Timer1 to start.
    static inline float levelTimer = 0.0f;
    static inline Ref<Timer1> instance;

    Ref<Gamemanager1> manager;
    Ref<GameObject> explosion;
    Ref<InputControls> input;

    void Reset_Timer() override;
    void Start() override;

    // Application start: the class-wide values empty again.
    static void ResetClassValues();

protected:
    float& Remaining() override { return levelTimer; }
    void TimeOut() override;
};

} // namespace rb
