#pragma once
// The bike's sounds, on the vehicle object beside its BikeControl: the engine's loop rises in
// pitch with motorRPM (so each gear change drops it again) and grows louder with the throttle, the
// tyres hiss while they slide (hand brake, or hard braking at speed), and a thud plays when the
// bike comes down after a flight. Each sound is an AudioSource of its own (on a child, so the
// vehicle's own source stays the siren's); any may be missing. Loudness obeys the game's sound
// switch through AudioListener::volume like every source.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class AudioSource;
class BikeControl;

class EngineSound : public Component {
public:
    Ref<AudioSource> engine;                     // a looped engine clip
    Ref<AudioSource> skid;                       // a looped hiss
    Ref<AudioSource> landing;                    // a one-shot thud
    float idlePitch = 0.7f, maxPitch = 2.1f;     // at idleRPM and maxRPM
    float idleVolume = 0.3f, fullVolume = 0.75f; // throttle closed and wide open
    float skidSpeed = 15.0f;                     // in the controller's speed figure
    float minFlight = 0.3f;                      // seconds in the air before a landing is heard

    void Update() override;

private:
    Ref<BikeControl> control_; // the controller beside it, once found
    float air_ = 0;            // seconds with no wheel on the ground
    float throttle_ = 0;       // eased, so the volume does not jump
};

} // namespace rb
