#pragma once
// What the two countdown components (Timer1 on the Water vehicles, Timer) have in common, so that
// the vehicle's hazard handlers can stop whichever one the vehicle carries (disable it).
#include "platform/core/Component.h"

namespace rb {

class Countdown : public Component {
public:
    // Full time again, the display shown, the time-out re-armed.
    virtual void Reset_Timer() = 0;
};

} // namespace rb
