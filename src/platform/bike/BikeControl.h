#pragma once
// The motorbike controller: a two-wheeled bike on the physics world. It sits on the vehicle's
// body object, beside its Rigidbody, and drives it every physics step from its input fields.
//
// The ride: the chassis is the Rigidbody; the two in-line wheels are ray-cast suspension
// (Bullet's raycast vehicle with both wheels on the centre line); a lean controller keeps the bike
// upright and leans it into turns while a wheel touches the ground, and leaves it nearly free in
// the air (so it can flip), only turning its nose gently along its flight.
//
// Inputs are read in the touch control mode with control active (the mode the game uses); the
// keyboard mode reads the arrow keys, space (hand brake) and left shift (boost) into the same
// fields. It never touches the body's motion constraints: a freeze put on the body holds while
// the controller runs (its pushes then move nothing), and whoever froze the bike frees it.
#include <memory>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class Rigidbody;
struct BikeVehicle;

enum class BikeControlMode { Touch, Keyboard };

// The vehicle's settings (scene data). Speeds are in the controller's `speed` figure (m/s x 2.7).
struct BikeSetting {
    bool automaticGear = true;
    Ref<GameObject> bikerMan;                      // the rider's body
    std::vector<Ref<GameObject>> cameraSwitchView; // fixed viewpoints; the third watches jumps
    Ref<GameObject> frontWheel, rearWheel;         // visual wheels, turned and sprung here
    Ref<GameObject> fork; // visual fork and bars: steered and sprung with the front wheel

    float maxSpeed = 110.0f;            // top speed without boost
    float acceleration = 6.0f;          // m/s² of pull at full throttle, first gear
    float boostAcceleration = 4.0f;     // extra m/s² while boosting
    float boostSpeed = 30.0f;           // extra top speed while boosting
    float boostDrain = 25.0f;           // powerShift spent per second of boost
    float boostRefill = 10.0f;          // powerShift regained per second without it
    float brakeDeceleration = 9.0f;     // m/s², brake and reverse input while rolling forward
    float handBrakeDeceleration = 6.0f; // m/s², the rear wheel alone
    float reverseSpeed = 15.0f;         // top speed backwards
    float maxSteerAngle = 30.0f;        // degrees, at walking pace
    float highSpeedSteerAngle = 7.0f;   // degrees, at top speed
    float steerSpeed = 4.0f;            // steering travel per second, full lock = 1
    // Steering travel per second back toward the centre (full lock = 1), at any speed: a released
    // button lets the bars come straight at once, so the turn ends where the player let go
    // instead of running on while the steering travels back at steerSpeed.
    float steerReturnSpeed = 10.0f;
    float maxLeanAngle = 40.0f; // degrees
    // The quickest turn full lock asks of a leaning bike, degrees per second: full lock leans
    // the bike as far as that turn needs at its speed (up to maxLeanAngle), so at low speed,
    // where a lean turns a bike quickest, the steering stays as controllable as at speed.
    float maxTurnRate = 60.0f;
    // Turning at speed. The steering travels more slowly the faster the bike goes: steerSpeed at a
    // standstill, half of it at steerFadeSpeed. From leanLeadSpeed up (wholly from twice that) the
    // steering asks for a lean (its share of the lean full lock asks) and the front wheel turns
    // only as far as the lean the bike has reached can carry: the lean leads the turn, so a short
    // tap leans the bike a little and moves it over a lane instead of turning it round.
    float steerFadeSpeed = 16.0f; // m/s
    float leanLeadSpeed = 4.0f;   // m/s
    // How much harder than its lean alone would carry the bike turns (the tyres' share).
    float leanTurnGain = 2.0f;
    int gears = 5;
    float idleRPM = 900.0f;
    float maxRPM = 7000.0f;

    // Geometry, metres in the body object's space: wheels on the centre line at +-wheelBase/2.
    float wheelBase = 1.44f;
    float wheelRadius = 0.33f;
    float mountHeight = 0.47f;      // where the suspension is fixed (the origin rests near the ground)
    float suspensionLength = 0.25f; // at rest, unloaded

    // Suspension, per kg of chassis: the spring gives suspensionStiffness m/s² per metre of
    // compression; the dampers suspensionCompression and suspensionDamping m/s² per m/s of
    // travel while closing and opening.
    float suspensionStiffness = 45.0f;   // 1/s²
    float suspensionCompression = 5.0f;  // 1/s
    float suspensionDamping = 6.0f;      // 1/s
    float maxSuspensionTravelCm = 30.0f; // cm the wheel may travel from its rest length
    float maxSuspensionForce = 60000.0f; // N per wheel
    // Grip: the tyres' friction against the ground (side force per newton of load), which also
    // bounds what the brakes can hold.
    float tyreGrip = 2.2f;
    float rollingResistance = 0.4f;   // m/s², coasting
    float reverseAcceleration = 3.0f; // m/s², backing up

    // Lean, as gains on the roll (and in the air the pitch) error in radians: m/s² of angular
    // acceleration per radian of error (stiffness, 1/s²) and per rad/s of rate (damping, 1/s).
    float groundLeanStiffness = 300.0f;
    float groundLeanDamping = 35.0f;
    float airRollStiffness = 25.0f;
    float airRollDamping = 8.0f;
    float airPitchStiffness = 6.0f; // the nose drawn along the flight path
    float airPitchDamping = 2.0f;
    float airPitchMinSpeed = 3.0f; // m/s: slower flights keep their pitch
};

class BikeControl : public Component {
public:
    BikeControl();
    ~BikeControl() override;

    BikeControlMode controlMode = BikeControlMode::Touch;
    bool controlActive = true;

    // Inputs.
    float accelFwd = 0.0f;    // 0..1; while not 0 it drives and accelBack is ignored
    float accelBack = 0.0f;   // -1..0: brake, then reverse once stopped (when accelFwd is 0)
    float steerAmount = 0.0f; // -1 full left .. +1 full right: the target of the steering
    bool brake = false;       // hand brake
    bool shift = false;       // boost request

    // State.
    float speed = 0.0f;  // body speed in m/s x 2.7, never negative
    int currentGear = 0; // 0 reverse or standing; 1.. forward gears. Scripts may set it.
    bool NeutralGear = false;
    float motorRPM = 0.0f;
    float powerShift = 100.0f; // boost gauge 0..100
    bool crash = false;        // the rider has been thrown off

    BikeSetting bikeSetting;

    // The steering (-1..1) that, held, turns a bike of settings `s` riding forward at `speed` m/s
    // at `turnRate` radians per second once its lean has settled: the rule it steers by.
    static float SteerForTurnRate(const BikeSetting& s, float turnRate, float speed);

    // The steering as it stands (-1..1), which follows steerAmount at bikeSetting.steerSpeed
    // outward and at steerReturnSpeed back toward the centre.
    float steer() const { return steer_; }
    int wheelsOnGround() const { return wheelsOnGround_; }
    bool boosting() const { return boosting_; }

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
    // Keeps `speed` in step with the body after the frame's physics steps.
    void Update() override;

private:
    // One physics step, in order; each reads what the step before it left in Step.
    struct Step;
    bool PrepareVehicle(Step& st);
    void ReadInputs(Step& st);
    void UpdateBoost(Step& st);
    void DriveAndBrake(Step& st);
    void ShiftGears(const Step& st);
    void SteerAndRun(Step& st);
    void HoldBrakes(const Step& st);
    void Lean(const Step& st);
    void TurnWheels(const Step& st);

    void ReadKeyboard();
    Rigidbody* Body();

    std::unique_ptr<BikeVehicle> vehicle_;
    Ref<Rigidbody> body_;
    float steer_ = 0.0f;
    float wheelSpin_[2] = {0, 0}; // degrees
    int wheelsOnGround_ = 0;
    bool boosting_ = false;
};

} // namespace rb
