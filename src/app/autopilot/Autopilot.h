#pragma once
// The autopilot: rides the active course of a level scene as a player would, through the ride
// controls' hold buttons only (press and release of throttle, brake, steering and nitro). It reads
// the world (the vehicle's pose and speed, the course's CourseRoute, where the moving obstacles
// are) and never writes it: no teleporting, no touching the bike's state.
//
// Call Drive() once per frame, before the frame runs. Each call:
//   1. lanes: plans a line across the road for the next 72 m that keeps clear of every hazard on
//      the road (drifting blocks where they will be when the bike gets there), far from a turning
//      bar's hub, straight over take-offs, gaps and ramps, and settled well before a gate. A plan
//      holds for kReplanEvery, or until the bike leaves it sooner; the next keeps to its line
//      where two ways cost nearly the same (round a hazard in the middle of the road, say);
//   2. gates (pendulums and turning bars): slows to an approach speed, and at a decision point
//      predicts from the obstacle's own motion whether the plane is clear while the bike crosses
//      it at that speed; if not, it stops short and starts again once a start from rest gets
//      through (checked for a quicker and a slower bike than its model too);
//   3. speed: the route's speeds, braking in time for slower stretches and reaching take-off
//      speeds before the take-off (with nitro when the engine alone is too slow);
//   4. buttons: steering by holding left, right or both (both holds the steering where it is),
//      throttle, brake and nitro pressed and released only when their state changes. The brake
//      is pressed only with the wheel straight and both wheels settled on the road: braking with
//      the front wheel turned slews this bike round the other way.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class BikeControl;
struct BikeSetting;
class CourseRoute;
class GameObject;
class InputControls;
class Rigidbody;
struct RouteObstacle;

class Autopilot {
public:
    explicit Autopilot(InputControls& controls);

    // One decision. Does nothing until the course and the vehicle are there.
    void Drive();
    // Lets go of every button it holds.
    void ReleaseAll();

    // The active course's route, once found.
    const CourseRoute* route() const;
    // Frames in which it waited at a gate for a clear start.
    int waitFrames() const { return waitFrames_; }

    // One line of what it sees and holds, for tracing a ride.
    std::string Describe(double time) const;

    // Where the moving parts will be `tau` seconds of game time from now, from what they are now:
    // a pendulum's ball centre, a bar's direction along its length (unit), a block's centre.
    static Vector3 PendulumBall(const RouteObstacle& o, float tau);
    static Vector3 BarDirection(const RouteObstacle& o, float tau);
    static Vector3 BlockCentre(const RouteObstacle& o, float tau);

    // The bike's rough drive model, also used to predict crossings. m/s² at speed v (m/s).
    float DriveAcceleration(float v) const;

private:
    static constexpr int kLanes = 13; // -3 .. 3 m in steps of 0.5 m
    static constexpr int kSteps = 36; // 2 m apart: 72 m ahead
    static constexpr float kLaneStep = 0.5f;
    static constexpr float kStepLength = 2.0f;

    struct Buttons {
        bool throttle = false, brake = false, left = false, right = false, nitro = false;
    };

    static constexpr float LaneX(int k) { return -3.0f + kLaneStep * static_cast<float>(k); }
    // A plan is kept for this long (seconds of game time) unless the bike leaves it sooner: a
    // step along it, a change of speed that retimes the drifting blocks, or a drift off its line.
    static constexpr float kReplanEvery = 0.1f;

    // A turning bar's cost and closed lanes across the road, from its hub.
    struct BarLanes {
        std::array<float, kLanes> cost{};
        uint16_t nearHub = 0; // bit k: lane k is too near the hub
    };
    struct StretchInfo {
        bool kicker = false, gap = false, ramp = false;
        bool afterFlight = false; // follows a gap or a ramp: a landing
        float nextKicker = 1e9f;  // where the next take-off after it starts
    };

    bool FindRoute();
    void Learn();
    int StretchAt(float z) const;
    bool PlanStale(float z, float x, float speed) const;
    void PlanLanes(float z, float x, float speed);
    float PlannedX(float z) const;
    // Across the road at z on a plan made from planZ.
    static float LineAt(const std::array<float, kSteps + 1>& plan, float planZ, float z);
    float TargetSpeed(float z, float speed);
    float GateSpeed(float zFront, float speed, float baseTarget);
    // Whether the obstacle leaves the lane clear (the bike's width and the rider's height) at
    // every 0.02 s from t0 to t1 seconds from now.
    bool ClearOver(const RouteObstacle& o, float t0, float t1, float lane) const;
    bool Holding() const { return gateAt_ >= 0 && gateState_ == GateState::Hold; }
    bool CrossingClear(const RouteObstacle& o, float lane, float distance, float v0, float target,
                       float accelScale) const;
    // DriveAcceleration for a setting and its top speed already read.
    float DriveAcceleration(const BikeSetting& s, float topSpeed, float v) const;
    void Steer(float command);
    void Apply(const Buttons& want);

    Ref<InputControls> controls_;
    Ref<GameObject> vehicle_;
    Ref<BikeControl> bike_;
    Ref<Rigidbody> body_;
    Ref<CourseRoute> route_;

    std::vector<StretchInfo> stretchInfo_;
    std::vector<BarLanes> barLanes_; // per obstacle; filled for bars
    std::array<float, kSteps + 1> planX_{};
    float planZ_ = 0;
    float planSpeed_ = 0;
    double planTime_ = 0;
    bool havePlan_ = false;
    Buttons held_;
    float lastYaw_ = 0;
    bool haveYaw_ = false;
    // The next gate (index into the route's obstacles, or -1) and what is being done about it.
    enum class GateState { Approach, Hold, Go };
    int gateAt_ = -1;
    GateState gateState_ = GateState::Approach;
    float goSpeed_ = 0;
    int waitFrames_ = 0;
    float waitedHere_ = 0;    // seconds stopped at the gate ahead
    float accelScale_ = 1.0f; // measured drive over modelled drive
    float lastSpeed_ = -1;
    bool wasThrottle_ = false;
    float sinceLanding_ = 10;  // seconds on the ground since the last flight
    bool brakeWanted_ = false; // braking is due: the steering is let go first
};

} // namespace rb
