/*
 * Turns the state of the BikeControl on the same object into sound, once a frame. The eased
 * throttle sets the engine's volume and the revs its pitch, while ground contact drives both the
 * skid loop and the flight timer behind the landing thud. Without a controller the sources are
 * left as they were.
 */
#include "platform/bike/EngineSound.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"

namespace rb {

void EngineSound::Update() {
    // Searched for again only once the one found is gone.
    BikeControl* control = control_.get();
    if (!control || &control->gameObject() != &gameObject()) control_ = control = GetComponent<BikeControl>();
    if (!control) return;
    const BikeSetting& s = control->bikeSetting;
    const float dt = Time::deltaTime;
    // At 4 per second a full swing from 0 to 1 takes a quarter of a second.
    throttle_ = Mathf::MoveTowards(throttle_, control->crash ? 0.0f : control->accelFwd, 4.0f * dt);
    if (AudioSource* e = engine.get()) {
        // The divisor is at least 1, so equal idle and maximum revs cannot divide by zero.
        const float revs =
            Mathf::Clamp01((control->motorRPM - s.idleRPM) / std::max(s.maxRPM - s.idleRPM, 1.0f));
        e->pitch = idlePitch + (maxPitch - idlePitch) * revs;
        e->volume = control->crash ? 0.0f : idleVolume + (fullVolume - idleVolume) * throttle_;
    }
    const bool grounded = control->wheelsOnGround() > 0;
    const bool braking = control->brake || control->accelBack < -0.5f;
    const bool slide = grounded && braking && !control->crash && control->speed > skidSpeed;
    // By the source's own state: whatever started it, it sounds only while the tyres slide.
    if (AudioSource* k = skid.get(); k && slide != k->isPlaying()) {
        if (slide)
            k->Play();
        else
            k->Stop();
    }
    if (grounded) {
        // The flight time is tested before the reset below clears it.
        if (air_ >= minFlight && !control->crash)
            if (AudioSource* l = landing.get()) l->Play();
        air_ = 0;
    } else {
        air_ += dt;
    }
}

} // namespace rb
