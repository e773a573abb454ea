/*
 * Compares activeLight each frame with the state last shown, restarting the flash pattern on a
 * change and otherwise swapping phases on game time.
 */
#include "platform/bike/PoliceLights.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void PoliceLights::Show(bool on, int phase) {
    for (std::size_t i = 0; i < lights.size(); ++i)
        if (GameObject* l = lights[i].get()) l->SetActive(on && static_cast<int>(i % 2) == phase);
    // started_ lets the first call through although shown_ already equals a false activeLight.
    if (on != shown_ || !started_)
        if (AudioSource* s = siren.get()) s->SetEnabled(on);
    shown_ = on;
    started_ = true;
}

void PoliceLights::Start() {
    Show(activeLight, 0);
}

void PoliceLights::Update() {
    if (activeLight != shown_) {
        phase_ = 0;
        timer_ = 0;
        Show(activeLight, phase_);
        return;
    }
    if (!activeLight) return;
    timer_ += Time::deltaTime;
    if (timer_ >= flashInterval) {
        // Keeps the overshoot: at 0.27 s with a 0.25 s interval, 0.02 s counts toward the next
        // phase.
        timer_ -= flashInterval;
        phase_ = 1 - phase_;
        Show(true, phase_);
    }
}

} // namespace rb
