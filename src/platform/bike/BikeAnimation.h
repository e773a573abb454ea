#pragma once
// The rider's animation on the vehicle object: the rider leans with the steering and, when the
// rider has an "Upper" child (the upper body, turned about the hips), tucks it down under boost.
// Effects that follow the ride are switched here too: the nitro flame is active while boosting,
// the tyre dust while a wheel rolls on the ground above dustSpeed. Both optional.
// nechayGhir throws the rider off: the rider's body
// leaves the bike as a falling body of its own and the controller's `crash` turns true. Enabling
// the BikeControl again (a revive) puts the rider back in the saddle.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class BikeControl;
class GameObject;
class Transform;

class BikeAnimation : public Component {
public:
    float riderMass = 70.0f;      // kg of the thrown rider
    float throwSpeed = 3.0f;      // m/s upward kick when thrown
    float leanWithSteer = 12.0f;  // degrees the rider leans with full steering
    float tuckUnderBoost = 14.0f; // degrees the upper body bends forward while boosting
    float tuckSpeed = 60.0f;      // degrees per second it bends or straightens
    Ref<GameObject> nitroFlame;
    Ref<GameObject> dust;
    float dustSpeed = 25.0f; // in the controller's speed figure

    void nechayGhir();
    // Back on the bike, as before the throw; nothing when not thrown.
    void RestoreRider();
    bool thrown() const { return thrown_; }

    void Update() override;

private:
    BikeControl* Control() const;

    bool thrown_ = false;
    mutable Ref<BikeControl> control_; // the last one Control() found
    Ref<GameObject> rider_;
    Ref<GameObject> upper_; // the rider's upper body, found once
    bool upperLooked_ = false;
    float tuck_ = 0.0f;    // degrees
    Ref<GameObject> seat_; // the rider's parent before the throw
    Vector3 seatPosition_{};
    Quaternion seatRotation_{};
};

} // namespace rb
