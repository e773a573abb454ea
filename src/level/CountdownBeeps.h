#pragma once
// The sound of the Water countdown on a vehicle: `go` when the vehicle's countdown (Timer1)
// switches on — the ride's start, and its restart after a revive — and `tick` as the display
// reaches each of the last `from` whole seconds (00:05 .. 00:01). Time added by a pickup
// does not tick; a paused game (time standing still) does not either.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AudioSource;
class Timer1;

class CountdownBeeps : public Component {
public:
    Ref<AudioSource> tick;
    Ref<AudioSource> go;
    int from = 5;

    void Awake() override;
    void Update() override;

private:
    Ref<Timer1> timer_;
    bool running_ = false;
    int shown_ = 0; // the whole seconds on the display at the last frame
};

} // namespace rb
