#include "platform/bike/BikeControl.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeDrive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace rb {

using namespace physics_internal;

namespace {
constexpr int kFront = 0, kRear = 1;
} // namespace

// Bullet's raycast vehicle on our world, casting its wheel rays past the bike's own colliders.
struct BikeVehicle : btVehicleRaycaster {
    WorldImpl* world = nullptr;
    const Rigidbody* self = nullptr;
    btRigidBody* chassis = nullptr;
    uint32_t generation = 0;
    Vector3 builtCom{};
    btRaycastVehicle::btVehicleTuning tuning;
    std::unique_ptr<btRaycastVehicle> vehicle;
    NearPieces near;

    ~BikeVehicle() {
        // The world may have gone first (a controller outliving its scene's physics).
        PhysicsWorld* live = PhysicsWorld::Current();
        if (live && &live->impl() == world && vehicle) std::erase(world->vehicles, vehicle.get());
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RaycastHit hit;
        // The two wheels' rays of a step lie within a couple of metres of each other.
        if (!RayCastNear(*world, from, to, 2.5f, Physics::DefaultRaycastLayers, self, near, hit))
            return nullptr;
        const float length = (to - from).length();
        result.m_hitPointInWorld = ToBt(hit.point);
        result.m_hitNormalInWorld = ToBt(hit.normal);
        result.m_distFraction = length > 0 ? hit.distance / length : 0;
        return hit.collider;
    }
};

BikeControl::BikeControl() = default;
BikeControl::~BikeControl() = default;

void BikeControl::OnEnable() {
    // Enabled again after a throw (a revive): the rider is back on.
    if (crash)
        if (auto* anim = GetComponent<BikeAnimation>()) anim->RestoreRider();
}

void BikeControl::OnDisable() {
    vehicle_.reset();
}

Rigidbody* BikeControl::Body() {
    // Looked up by type only while none is held: the body lives as long as the bike does.
    Rigidbody* b = body_.get();
    if (!b) {
        b = GetComponent<Rigidbody>();
        body_ = b;
    }
    return b;
}

void BikeControl::Update() {
    if (auto* body = Body()) speed = body->velocity().magnitude() * kSpeedFigure;
}

void BikeControl::ReadKeyboard() {
    accelFwd = Input::GetKey(KeyCode::UpArrow) ? 1.0f : 0.0f;
    accelBack = Input::GetKey(KeyCode::DownArrow) ? -1.0f : 0.0f;
    steerAmount = (Input::GetKey(KeyCode::RightArrow) ? 1.0f : 0.0f) -
                  (Input::GetKey(KeyCode::LeftArrow) ? 1.0f : 0.0f);
    brake = Input::GetKey(KeyCode::Space);
    shift = Input::GetKey(KeyCode::LeftShift);
}

// What one physics step works out and hands from step to step. Speeds m/s, impulses N s.
struct BikeControl::Step {
    WorldImpl* world = nullptr;
    Rigidbody* body = nullptr;
    btRigidBody* chassis = nullptr;
    float dt = 0;

    // Inputs.
    bool driving = false;
    float throttle = 0, back = 0;
    bool handBrake = false;

    // The chassis as the step began.
    btVector3 forward, right, vel, omega;
    float fwdSpeed = 0;
    float mass = 0;
    float topSpeed = 0, limit = 0; // without and with the boost

    // Drive and brakes.
    bool reversing = false, coasting = false;
    float engine = 0, frontBrake = 0, rearBrake = 0;
    float lock = 0;  // degrees of steering at full lock, at this speed
    float wheel = 0; // degrees the front wheel is turned this step
    float lead = 0;  // 0..1: how far the lean leads the turn at this speed
};

void BikeControl::FixedUpdate() {
    Step st;
    if (!PrepareVehicle(st)) return;
    ReadInputs(st);
    UpdateBoost(st);
    DriveAndBrake(st);
    ShiftGears(st);
    SteerAndRun(st);
    HoldBrakes(st);
    Lean(st);
    TurnWheels(st);
}

// The body, the world and the raycast vehicle on them; false when there is nothing to drive.
bool BikeControl::PrepareVehicle(Step& st) {
    auto* body = Body();
    if (!body) return false;
    PhysicsWorld* pw = PhysicsWorld::Current();
    if (!pw) return false;
    WorldImpl& w = pw->impl();
    Resolve(w);
    btRigidBody* chassis = BodyOf(*body);
    const BikeSetting& s = bikeSetting;
    const float dt = Time::deltaTime;
    speed = body->velocity().magnitude() * kSpeedFigure;
    if (!chassis || body->isKinematic || !(dt > 0)) {
        wheelsOnGround_ = 0;
        boosting_ = false;
        return false;
    }
    st.world = &w;
    st.body = body;
    st.chassis = chassis;
    st.dt = dt;
    // The body frame is the object moved to the centre of mass: wheels are fixed relative to it.
    if (!vehicle_ || vehicle_->chassis != chassis || vehicle_->generation != body->state().generation ||
        vehicle_->builtCom != body->centerOfMass) {
        vehicle_ = std::make_unique<BikeVehicle>();
        BikeVehicle& v = *vehicle_;
        v.world = &w;
        v.self = body;
        v.chassis = chassis;
        v.generation = body->state().generation;
        v.builtCom = body->centerOfMass;
        v.tuning.m_suspensionStiffness = s.suspensionStiffness;
        v.tuning.m_suspensionCompression = s.suspensionCompression;
        v.tuning.m_suspensionDamping = s.suspensionDamping;
        v.tuning.m_maxSuspensionTravelCm = s.maxSuspensionTravelCm;
        v.tuning.m_frictionSlip = s.tyreGrip;
        v.tuning.m_maxSuspensionForce = s.maxSuspensionForce;
        v.vehicle = std::make_unique<btRaycastVehicle>(v.tuning, chassis, &v);
        v.vehicle->setCoordinateSystem(0, 1, 2);
        w.vehicles.push_back(v.vehicle.get());
        const btVector3 com = ToBt(body->centerOfMass);
        for (int i = 0; i < 2; ++i) {
            const float z = (i == kFront ? 0.5f : -0.5f) * s.wheelBase;
            btWheelInfo& wheel = v.vehicle->addWheel(
                btVector3(0, s.mountHeight, z) - com, btVector3(0, -1, 0), btVector3(-1, 0, 0),
                s.suspensionLength, s.wheelRadius, v.tuning, i == kFront);
            // Side grip acts at the centre of mass height, so it steers without tipping the bike.
            wheel.m_rollInfluence = 0.0f;
        }
    }
    return true;
}

void BikeControl::ReadInputs(Step& st) {
    if (controlMode == BikeControlMode::Keyboard && controlActive) ReadKeyboard();
    st.driving = controlActive && !crash;
    st.throttle = st.driving ? Mathf::Clamp01(accelFwd) : 0.0f;
    st.back = st.driving ? Mathf::Clamp(accelBack, -1.0f, 0.0f) : 0.0f;
    st.handBrake = st.driving ? brake : crash;

    const btTransform& frame = st.chassis->getWorldTransform();
    st.forward = frame.getBasis().getColumn(2);
    st.right = frame.getBasis().getColumn(0);
    st.vel = st.chassis->getLinearVelocity();
    st.omega = st.chassis->getAngularVelocity();
    st.fwdSpeed = st.vel.dot(st.forward);
    st.mass = std::max(st.body->mass, 1e-3f);
    st.topSpeed = drive::TopSpeed(bikeSetting);
}

// Boost: spends the gauge while asked for, refills while not.
void BikeControl::UpdateBoost(Step& st) {
    const BikeSetting& s = bikeSetting;
    boosting_ = st.driving && shift && powerShift > 0.0f;
    if (boosting_)
        powerShift = std::max(0.0f, powerShift - s.boostDrain * st.dt);
    else if (!shift)
        powerShift = std::min(100.0f, powerShift + s.boostRefill * st.dt);
    st.limit = st.topSpeed + (boosting_ ? s.boostSpeed / kSpeedFigure : 0.0f);
}

// The engine's force and the brakes' impulses the inputs ask for this step.
void BikeControl::DriveAndBrake(Step& st) {
    const BikeSetting& s = bikeSetting;
    const float mass = st.mass, dt = st.dt, fwdSpeed = st.fwdSpeed;
    const float brakeImpulse = mass * s.brakeDeceleration * dt * 0.5f; // per wheel, per step
    if (st.throttle > 0.0f) {
        if (fwdSpeed < -1.0f) {
            st.frontBrake = st.rearBrake = brakeImpulse * st.throttle;
        } else {
            const int gears = std::max(1, s.gears);
            const bool neutral = !s.automaticGear && (NeutralGear || currentGear <= 0);
            const int g = std::clamp(s.automaticGear ? std::max(currentGear, 1) : currentGear, 1, gears);
            if (!neutral) {
                st.engine = drive::EnginePull(s, g, fwdSpeed, st.limit, mass, st.throttle);
                if (boosting_)
                    st.engine += mass * s.boostAcceleration * drive::TopFade(s, fwdSpeed, st.limit);
            }
        }
    } else if (st.back < 0.0f) {
        if (fwdSpeed > 1.0f) {
            st.frontBrake = st.rearBrake = brakeImpulse * -st.back;
        } else {
            st.reversing = true;
            const float reverseTop = s.reverseSpeed / kSpeedFigure;
            st.engine = mass * s.reverseAcceleration * st.back *
                        Mathf::Clamp01((reverseTop + fwdSpeed) / (0.2f * reverseTop));
        }
    } else {
        // Rolling resistance and engine braking.
        st.coasting = true;
        st.frontBrake = st.rearBrake = mass * s.rollingResistance * dt * 0.5f;
        if (boosting_) st.engine = mass * s.boostAcceleration * drive::TopFade(s, fwdSpeed, st.limit);
    }
    if (st.handBrake) st.rearBrake = std::max(st.rearBrake, mass * s.handBrakeDeceleration * dt);
}

// The automatic box, and the revs the gauge shows.
void BikeControl::ShiftGears(const Step& st) {
    const BikeSetting& s = bikeSetting;
    const float fwdSpeed = st.fwdSpeed;
    if (s.automaticGear) {
        const int gears = std::max(1, s.gears);
        if (st.reversing || fwdSpeed < -0.5f) {
            currentGear = 0;
        } else {
            if (currentGear < 1) currentGear = 1;
            if (currentGear < gears && fwdSpeed > drive::UpshiftSpeed(s, currentGear))
                ++currentGear;
            else if (currentGear > 1 && fwdSpeed < drive::DownshiftSpeed(s, currentGear))
                --currentGear;
        }
        NeutralGear = false;
    }
    const float gearSpan = drive::GearTop(s, currentGear);
    motorRPM = s.idleRPM + (s.maxRPM - s.idleRPM) * Mathf::Clamp01(std::fabs(fwdSpeed) / gearSpan);
    motorRPM =
        std::max(motorRPM, s.idleRPM + st.throttle * 1500.0f * Mathf::Clamp01(1.0f - std::fabs(fwdSpeed)));
}

namespace {
// Degrees of front wheel at full lock, at `speed` m/s: less with speed, so the turn a full lock
// asks for stays one a bike can lean into.
float SteerLock(const BikeSetting& s, float speed) {
    return std::max(s.highSpeedSteerAngle, s.maxSteerAngle / (1.0f + std::fabs(speed) / 3.0f));
}
// Radians of lean at full lock, at `speed` m/s forward: the lean whose turn is maxTurnRate (a
// lean turns a slow bike quicker than a fast one), never more than maxLeanAngle.
float LeanLock(const BikeSetting& s, float speed) {
    const float most = std::max(1.0f, s.maxLeanAngle) * Mathf::Deg2Rad;
    const float carrying = std::atan(std::max(0.1f, s.maxTurnRate) * Mathf::Deg2Rad * std::fabs(speed) /
                                     (9.81f * std::max(0.1f, s.leanTurnGain)));
    return std::min(most, carrying);
}
// 0..1: how far the lean leads the turn at `speed` m/s forward.
float LeanLead(const BikeSetting& s, float speed) {
    const float lead = std::max(0.1f, s.leanLeadSpeed);
    return Mathf::Clamp01((speed - lead) / lead);
}
} // namespace

float BikeControl::SteerForTurnRate(const BikeSetting& s, float turnRate, float speed) {
    const float v = std::max(speed, 0.5f);
    // Slow: the wheel's own geometry. Fast: the lean that carries the turn, as a share of the most.
    const float byWheel =
        std::atan(turnRate * std::max(0.5f, s.wheelBase) / v) / (SteerLock(s, speed) * Mathf::Deg2Rad);
    const float byLean =
        std::atan(turnRate * v / (9.81f * std::max(0.1f, s.leanTurnGain))) / std::max(1e-3f, LeanLock(s, v));
    return Mathf::Clamp(Mathf::Lerp(byWheel, byLean, LeanLead(s, speed)), -1.0f, 1.0f);
}

// Steering toward the target (out at steerSpeed, back at steerReturnSpeed), then the vehicle's own
// step with the engine force.
void BikeControl::SteerAndRun(Step& st) {
    const BikeSetting& s = bikeSetting;
    btRaycastVehicle& vehicle = *vehicle_->vehicle;
    const float v = std::fabs(st.fwdSpeed);
    const float target = Mathf::Clamp(steerAmount, -1.0f, 1.0f) * (st.driving ? 1.0f : 0.0f);
    if (steer_ * (target - steer_) < 0) {
        // Back toward the centre, stopping there when the target lies the other side: the way
        // out from it is at the outward rate.
        steer_ = Mathf::MoveTowards(steer_, steer_ * target > 0 ? target : 0.0f, s.steerReturnSpeed * st.dt);
    } else {
        const float rate = s.steerSpeed / (1.0f + v / std::max(0.1f, s.steerFadeSpeed));
        steer_ = Mathf::MoveTowards(steer_, target, rate * st.dt);
    }
    st.lock = SteerLock(s, v);
    st.wheel = steer_ * st.lock;
    st.lead = LeanLead(s, st.fwdSpeed);
    if (st.lead > 0 && wheelsOnGround_ > 0) {
        // The wheel angle whose turn the bike's present lean carries (lean right: right side down),
        // counting only the lean the steering asks for: a bike landing rolled from a jump is not
        // turned by it.
        const float asked = steer_ * LeanLock(s, st.fwdSpeed);
        const float now = std::asin(Mathf::Clamp(-st.right.dot(btVector3(0, 1, 0)), -1.0f, 1.0f));
        const float lean = asked >= 0 ? Mathf::Clamp(now, 0.0f, asked) : Mathf::Clamp(now, asked, 0.0f);
        const float carried = std::atan(s.leanTurnGain * std::max(0.5f, s.wheelBase) * 9.81f *
                                        std::tan(lean) / std::max(1.0f, st.fwdSpeed * st.fwdSpeed)) *
                              Mathf::Rad2Deg;
        st.wheel = Mathf::Lerp(st.wheel, Mathf::Clamp(carried, -st.lock, st.lock), st.lead);
    }
    vehicle.setSteeringValue(st.wheel * Mathf::Deg2Rad, kFront);
    vehicle.applyEngineForce(st.engine, kRear);
    // The brakes are not the vehicle's wheel brakes: those push at the tyre's contact, which on a
    // leaning bike lies to one side of the centre of mass, and on the front wheel along its steered
    // heading, and both yaw the bike hard away from the way it is steered. Only the light rolling
    // resistance of a coasting bike (which also holds it still when parked) stays with the wheels.
    const bool braking = !st.coasting || st.handBrake;
    vehicle.setBrake(braking ? 0.0f : st.frontBrake, kFront);
    vehicle.setBrake(braking ? 0.0f : st.rearBrake, kRear);
    vehicle.updateVehicle(st.dt);
}

// The brakes, as an impulse through the centre of mass bounded by what the wheels on the ground grip.
void BikeControl::HoldBrakes(const Step& st) {
    const btRaycastVehicle& vehicle = *vehicle_->vehicle;
    const bool braking = !st.coasting || st.handBrake;
    wheelsOnGround_ = 0;
    btScalar brakeHold = 0; // N s this step, what the wheels on the ground can grip
    btVector3 groundNormal(0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact) continue;
        ++wheelsOnGround_;
        const btScalar grip = info.m_wheelsSuspensionForce * st.dt * vehicle_->tuning.m_frictionSlip;
        brakeHold += std::min<btScalar>(i == kFront ? st.frontBrake : st.rearBrake, grip);
        groundNormal += info.m_raycastInfo.m_contactNormalWS;
    }
    if (braking && brakeHold > 0 && groundNormal.length2() > 1e-6f) {
        // Against the motion along the bike's heading on the ground: it slows the bike and never
        // turns it, nor pushes it backwards once stopped.
        groundNormal.normalize();
        btVector3 heading = st.forward - groundNormal * st.forward.dot(groundNormal);
        if (heading.length2() > 1e-6f) {
            heading.normalize();
            const btScalar along = st.chassis->getLinearVelocity().dot(heading);
            const btScalar impulse = std::min<btScalar>(brakeHold, st.mass * std::fabs(along));
            st.chassis->applyCentralImpulse(heading * (along > 0 ? -impulse : impulse));
        }
    }
}

// Lean: on the ground, roll toward the lean a turn at this speed asks for (into the turn); in the
// air, only a light hold on roll and the nose drawn along the flight path.
void BikeControl::Lean(const Step& st) {
    const BikeSetting& s = bikeSetting;
    const btVector3& forward = st.forward;
    const btVector3& right = st.right;
    const btVector3 localInertia = st.chassis->getInvInertiaDiagLocal();
    auto inertia = [](float inv) { return inv > 0 ? 1.0f / inv : 0.0f; };
    const float rollInertia = inertia(localInertia.z());
    const float pitchInertia = inertia(localInertia.x());
    // The lean the steering asks for (not the measured turn, which a lean itself would feed): at
    // walking pace the one its wheel's turn needs, at speed its share of the greatest lean.
    const float yawRate =
        st.fwdSpeed * std::tan(steer_ * st.lock * Mathf::Deg2Rad) / std::max(0.5f, s.wheelBase);
    const bool grounded = wheelsOnGround_ > 0;
    float lean =
        Mathf::Lerp(std::atan(st.fwdSpeed * yawRate / 9.81f), steer_ * LeanLock(s, st.fwdSpeed), st.lead);
    lean = Mathf::Clamp(lean, -s.maxLeanAngle * Mathf::Deg2Rad, s.maxLeanAngle * Mathf::Deg2Rad);
    // Leaning right puts the right side down: right . up = -sin(lean).
    const float rollError = -std::sin(grounded ? lean : 0.0f) - right.dot(btVector3(0, 1, 0));
    const float rollRate = st.omega.dot(forward);
    const float kp = grounded ? s.groundLeanStiffness : s.airRollStiffness;
    const float kd = grounded ? s.groundLeanDamping : s.airRollDamping;
    btVector3 torque = forward * (rollInertia * (kp * rollError - kd * rollRate));
    if (grounded) {
        // The wheels' support pushes a leaning bike further over (its weight times the height of
        // the centre of mass above the contacts): held back here, so only the lean error counts.
        const float height = std::max(0.1f, st.body->centerOfMass.y);
        torque -= forward * (st.mass * 9.81f * height * right.dot(btVector3(0, 1, 0)));
    }
    if (!grounded && st.vel.length() > s.airPitchMinSpeed) {
        const btVector3 along = st.vel.normalized();
        const float pitchError = forward.cross(along).dot(right);
        const float pitchRate = st.omega.dot(right);
        torque += right * (pitchInertia * (s.airPitchStiffness * pitchError - s.airPitchDamping * pitchRate));
    }
    st.chassis->applyTorque(torque);
}

// Visual wheels: sprung and spinning (and the front one steered). Both spin alike, so the turn of
// the first serves the second while their angles are the same to the bit.
void BikeControl::TurnWheels(const Step& st) {
    const BikeSetting& s = bikeSetting;
    const btRaycastVehicle& vehicle = *vehicle_->vehicle;
    float spunAngle = 0.0f;
    Quaternion spun{};
    bool spunHeld = false;
    for (int i = 0; i < 2; ++i) {
        GameObject* wheel = (i == kFront ? s.frontWheel : s.rearWheel).get();
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        const float ground =
            info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : s.suspensionLength;
        wheelSpin_[i] =
            Mathf::Repeat(wheelSpin_[i] + st.fwdSpeed / s.wheelRadius * Mathf::Rad2Deg * st.dt, 360.0f);
        if (!wheel) continue;
        const float z = (i == kFront ? 0.5f : -0.5f) * s.wheelBase;
        wheel->transform().SetLocalPosition({0, s.mountHeight - ground, z});
        static const Quaternion kUnsteered = Quaternion::Euler(0, 0.0f, 0); // the rear wheel's
        const Quaternion steering = i == kFront ? Quaternion::Euler(0, st.wheel, 0) : kUnsteered;
        if (!spunHeld || std::bit_cast<uint32_t>(spunAngle) != std::bit_cast<uint32_t>(wheelSpin_[i])) {
            spunAngle = wheelSpin_[i];
            spun = Quaternion::Euler(spunAngle, 0, 0);
            spunHeld = true;
        }
        wheel->transform().SetLocalRotation(steering * spun);
        if (i == kFront)
            if (GameObject* fork = s.fork.get()) {
                fork->transform().SetLocalPosition({0, s.mountHeight - ground, z});
                fork->transform().SetLocalRotation(steering);
            }
    }
}

} // namespace rb
