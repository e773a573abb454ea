#pragma once
// The second countdown, with Timer1's table, display and reset. It keeps its own class-wide
// `levelTimer` (time pickups do not reach it), clamps at zero once before the display, and on
// the time-out also switches the vehicle's BikeControl off (a reset switches it on again).
#include "level/Countdown.h"

namespace rb {

class LevelController;

class Timer : public Countdown {
public:
    // Class-wide remaining seconds.
    static inline float levelTimer = 0.0f;

    // The level controller whose Gamefail the time-out calls (either twin).
    Ref<LevelController> manager;
    float gameTimer = 30.0f; // declared by the scenes; nothing uses it

    void Reset_Timer() override;

    // Application start: the class-wide value empty again.
    static void ResetClassValues();

protected:
    float& Remaining() override { return levelTimer; }
    void BeforeDisplay() override;
    void TimeOut() override;
};

} // namespace rb
