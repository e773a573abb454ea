/*
 * Compares each frame's countdown state with the previous frame's and plays a sound on the change.
 */
#include "level/CountdownBeeps.h"

#include <cmath>

#include "level/Timer1.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace rb {
namespace {

void PlayOn(const Ref<AudioSource>& s) {
    if (AudioSource* a = s.get()) a->Play();
}

} // namespace

void CountdownBeeps::Awake() {
    timer_ = GetComponent<Timer1>();
}

void CountdownBeeps::Update() {
    const Timer1* timer = timer_.get();
    const bool running = timer && timer->enabled() && !timer->over;
    // The display shows the whole seconds, truncated: 4.9 s reads 00:04.
    const int shown = static_cast<int>(std::floor(Timer1::levelTimer));
    // Switching on takes precedence over a tick. A drop from 7 to 4 within one frame ticks once,
    // and reaching 0 is silent.
    if (running && !running_)
        PlayOn(go);
    else if (running && shown < shown_ && shown >= 1 && shown <= from)
        PlayOn(tick);
    running_ = running;
    shown_ = shown;
}

} // namespace rb
