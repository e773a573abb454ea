#pragma once
// The rider's animation on the vehicle object: the rider leans with the steering and, when the
// rider has an "Upper" child (the upper body, turned about the hips), tucks it down under boost.
// Off the ground for standAfterAir seconds the rider stands up on the pegs, and stays up for
// standHold seconds after touching down; the hips ride on a spring that the landing's load
// drives down (the knees bend and take the blow) before it settles. With `feet` and `hands`
// known, a "Legs" child stretches and turns so the boots stay on the pegs, and the upper body
// turns so the hands stay on the grips while the hips move.
// Effects that follow the ride are switched here too: the nitro flame is active while boosting,
// the tyre dust while a wheel rolls on the ground above dustSpeed. Both optional.
// nechayGhir throws the rider off: the rider's body leaves the bike as a falling body of its own,
// spinning head over heels, arms and legs flailing as long as it tumbles, and the controller's
// `crash` turns true. Enabling the BikeControl again (a revive) puts the rider back in the saddle.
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
    float throwSpeed = 5.0f;      // m/s upward kick when thrown
    float throwAhead = 3.0f;      // m/s forward over the bars when thrown
    float throwSpin = 7.0f;       // rad/s head over heels when thrown
    float leanWithSteer = 12.0f;  // degrees the rider leans with full steering
    float tuckUnderBoost = 14.0f; // degrees the upper body bends forward while boosting
    float tuckSpeed = 60.0f;      // degrees per second it bends or straightens
    // Standing up: metres the hips rise off the seat, seconds in the air before, seconds after
    // the touchdown; the hips' spring (1/s², 1/s) and how far they may sink into the seat.
    float standRise = 0.16f;
    float standAfterAir = 0.3f;
    float standHold = 0.5f;
    float hipStiffness = 120.0f;
    float hipDamping = 14.0f;
    float absorbDepth = 0.03f;
    // Metres from the hips in the rider's space (x ignored): where the boots rest on the pegs and
    // the hands hold the grips. Zero: the rider's parts are not kept on the bike while it stands.
    Vector3 feet{};
    Vector3 hands{};
    Ref<GameObject> nitroFlame;
    Ref<GameObject> dust;
    float dustSpeed = 25.0f; // in the controller's speed figure

    void nechayGhir();
    // Back on the bike, as before the throw; nothing when not thrown.
    void RestoreRider();
    bool thrown() const { return thrown_; }
    // Metres the hips stand above (negative: below) their place on the seat.
    float hipHeight() const { return hip_; }

    void FixedUpdate() override;
    void Update() override;

    // The stand of a rider whose hips rise `rise` metres: how far they go back (m), how far the
    // upper body and legs turn forward about them (degrees) and how far the legs stretch along
    // their height (0: no legs). `hand` and `foot` are in the rider's side plane: x up, y ahead.
    struct SeatPose {
        float back = 0, upperTurn = 0, stretch = 0, legTurn = 0;
    };
    static SeatPose PoseFor(float rise, Vector2 hand, Vector2 foot);

private:
    BikeControl* Control() const;
    void FindParts(GameObject& rider);
    void Stand(const BikeControl& control, GameObject& rider, float dt);
    void Flail(GameObject& rider, float dt);

    bool thrown_ = false;
    mutable Ref<BikeControl> control_; // the last one Control() found
    Ref<GameObject> rider_;
    Ref<GameObject> upper_; // the rider's upper body and legs, found once
    Ref<GameObject> legs_;
    bool partsFound_ = false;
    Vector3 restPosition_{}; // the hips on the seat, in the bike's space
    float maxRise_ = 0.0f;   // metres: standRise, or less where the legs do not reach
    float tuck_ = 0.0f;      // degrees
    // Standing: seconds off the ground, seconds left to stand after a touchdown, the hips' height
    // and its rate (m, m/s), the body's upward speed a physics step ago (m/s), and the change of
    // the hips' rate the steps since the last frame gathered (m/s).
    float airTime_ = 0.0f;
    float holdLeft_ = 0.0f;
    float hip_ = 0.0f;
    float hipRate_ = 0.0f;
    float lastUpSpeed_ = 0.0f;
    bool haveLastSpeed_ = false;
    float loadPush_ = 0.0f;
    // The pose last written to the rider's parts: the hips' height (m), the tuck and the lean
    // (degrees); poseDrawn_ false: write it afresh.
    bool poseDrawn_ = false;
    float drawnHip_ = 0.0f;
    float drawnTuck_ = 0.0f;
    float drawnLean_ = 0.0f;
    float flailPhase_ = 0.0f; // radians
    Ref<GameObject> seat_;    // the rider's parent before the throw
    Quaternion seatRotation_{};
};

} // namespace rb
