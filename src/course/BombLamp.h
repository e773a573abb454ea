#pragma once
// The lamp on a course bomb: it blinks red by its renderer's material colour, once every
// `farPeriod` seconds while the player's vehicle is `farDistance` metres off or more, quickening
// to once every `nearPeriod` seconds as the vehicle closes to `nearDistance`. While lit its
// colour is brighter than any sunlit surface, so the lamp reads as a light rather than paint.
// Blinking runs on scaled time: a paused game holds it.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class MeshRenderer;

class BombLamp : public Component {
public:
    float farPeriod = 1.1f;    // seconds a blink
    float nearPeriod = 0.22f;  // seconds a blink
    float farDistance = 45.0f; // metres
    float nearDistance = 6.0f; // metres
    float lit = 0.3f;          // share of each blink the lamp is on
    Color onColor{3.2f, 0.35f, 0.18f, 1};
    Color offColor{0.22f, 0.02f, 0.02f, 1};

    Ref<MeshRenderer> lamp;  // its own renderer, found at creation
    Ref<GameObject> vehicle; // the player's vehicle, found while it is missing
    float phase = 0;         // 0..1 through the present blink

    // The blink's period with the vehicle `metres` away.
    float PeriodAt(float metres) const;

    void Awake() override;
    void Update() override;

private:
    float lookAgain_ = 0; // seconds until the next search for a missing vehicle
    // The period found at the last look at the vehicle, and game seconds until the next look: a
    // vehicle well beyond farDistance cannot change the period before it has closed that gap.
    float period_ = 0;
    float measureIn_ = 0;
    float shown_ = -1; // the brightness last written to the material; -1: none yet
};

} // namespace rb
