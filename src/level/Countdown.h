#pragma once
// What the two countdown components (Timer1 on the Water vehicles, Timer) have in common: the
// level's time table, the "mm:ss" display, the frame's count-down and the shared part of the
// reset. Each keeps its remaining time in a class-wide value of its own (the time pickups add to
// Timer1's), reached through Remaining(). The vehicle's hazard handlers stop whichever one the
// vehicle carries by disabling it.
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rb {

class Rigidbody;

class Countdown : public Component {
public:
    // Full time of each Water-mode level in seconds, indexed by the stored "clevel".
    std::vector<float> levelsTime{30, 40, 50, 55, 60, 65, 65, 70, 70, 75};
    Ref<Text> gameTimerText;
    bool once = true;  // the time-out has not been handled since the last reset
    bool over = false; // cleared by the reset

    // Full time again, the display shown, the time-out re-armed.
    virtual void Reset_Timer() = 0;

    // "{0:00}:{1:00}" of whole minutes (mod 60) and whole seconds, each truncated toward zero;
    // a negative part keeps its sign ("-01").
    static std::string Format(float seconds);

    // The parts of the display: whole minutes (mod 60) and whole seconds, each truncated.
    struct Shown {
        long long minutes = 0, seconds = 0;
        friend bool operator==(const Shown&, const Shown&) = default;
    };

    // Shows or hides the countdown's display (the object of gameTimerText).
    void SetDisplayShown(bool on);

    void Start() override;
    // Counts down by the frame's game time, shows it, and handles the time-out once.
    void Update() override;

protected:
    // The class-wide remaining seconds of the concrete countdown.
    virtual float& Remaining() = 0;
    // Runs before the display (Timer's own clamp at zero).
    virtual void BeforeDisplay() {}
    // The time has run out and `once` is still set.
    virtual void TimeOut() = 0;

    // levelsTime[stored "clevel"], read only within the table.
    float LevelTime() const;
    // The first steps of every reset: the level's time, this component on, the display shown.
    void Rewind();
    // The body of the vehicle this countdown sits on: no motion at all, and kinematic.
    void StopVehicle();

private:
    // What was last written to the label (empty: nothing yet), and from which parts.
    Shown shown_;
    std::string shownText_;
};

} // namespace rb
