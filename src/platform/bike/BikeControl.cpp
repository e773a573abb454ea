#include "platform/bike/BikeControl.h"

#include <BulletDynamics/Vehicle/btRaycastVehicle.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "platform/bike/BikeAnimation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/internal/WorldImpl.h"

namespace rb {

using namespace physics_internal;

namespace {
constexpr float kSpeedFigure = 2.7f; // `speed` per m/s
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

    ~BikeVehicle() {
        // The world may have gone first (a controller outliving its scene's physics).
        PhysicsWorld* live = PhysicsWorld::Current();
        if (live && &live->impl() == world && vehicle) std::erase(world->vehicles, vehicle.get());
    }

    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        RaycastHit hit;
        if (!RayCast(*world, from, to, Physics::DefaultRaycastLayers, false, self, hit)) return nullptr;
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

void BikeControl::FixedUpdate() {
    auto* body = Body();
    if (!body) return;
    // The controller owns the body's constraints while it runs.
    body->constraints = RigidbodyConstraints::None;
    PhysicsWorld* pw = PhysicsWorld::Current();
    if (!pw) return;
    WorldImpl& w = pw->impl();
    Resolve(w);
    btRigidBody* chassis = BodyOf(*body);
    const BikeSetting& s = bikeSetting;
    const float dt = Time::deltaTime;
    speed = body->velocity().magnitude() * kSpeedFigure;
    if (!chassis || body->isKinematic || !(dt > 0)) {
        wheelsOnGround_ = 0;
        boosting_ = false;
        return;
    }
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
        v.tuning.m_suspensionStiffness = 45.0f; // per kg of chassis: 45 m/s² per metre of travel
        v.tuning.m_suspensionCompression = 5.0f;
        v.tuning.m_suspensionDamping = 6.0f;
        v.tuning.m_maxSuspensionTravelCm = 30.0f;
        v.tuning.m_frictionSlip = 2.2f;
        v.tuning.m_maxSuspensionForce = 60000.0f;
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
    btRaycastVehicle& vehicle = *vehicle_->vehicle;

    if (controlMode == BikeControlMode::Keyboard && controlActive) ReadKeyboard();
    const bool driving = controlActive && !crash;
    const float throttle = driving ? Mathf::Clamp01(accelFwd) : 0.0f;
    const float back = driving ? Mathf::Clamp(accelBack, -1.0f, 0.0f) : 0.0f;
    const bool handBrake = driving ? brake : crash;

    const btTransform& frame = chassis->getWorldTransform();
    const btVector3 forward = frame.getBasis().getColumn(2);
    const btVector3 right = frame.getBasis().getColumn(0);
    const btVector3 vel = chassis->getLinearVelocity();
    const btVector3 omega = chassis->getAngularVelocity();
    const float fwdSpeed = vel.dot(forward);
    const float mass = std::max(body->mass, 1e-3f);
    const float topSpeed = s.maxSpeed / kSpeedFigure;

    // Boost: spends the gauge while asked for, refills while not.
    boosting_ = driving && shift && powerShift > 0.0f;
    if (boosting_)
        powerShift = std::max(0.0f, powerShift - s.boostDrain * dt);
    else if (!shift)
        powerShift = std::min(100.0f, powerShift + s.boostRefill * dt);
    const float limit = topSpeed + (boosting_ ? s.boostSpeed / kSpeedFigure : 0.0f);

    // Gearbox.
    const int gears = std::max(1, s.gears);
    auto gearTop = [&](int g) {
        return topSpeed * static_cast<float>(std::max(g, 1)) / static_cast<float>(gears);
    };
    bool reversing = false, coasting = false;
    float engine = 0.0f, frontBrake = 0.0f, rearBrake = 0.0f;
    const float brakeImpulse = mass * s.brakeDeceleration * dt * 0.5f; // per wheel, per step
    if (throttle > 0.0f) {
        if (fwdSpeed < -1.0f) {
            frontBrake = rearBrake = brakeImpulse * throttle;
        } else {
            const bool neutral = !s.automaticGear && (NeutralGear || currentGear <= 0);
            const int g = std::clamp(s.automaticGear ? std::max(currentGear, 1) : currentGear, 1, gears);
            const float pull =
                1.25f - 0.5f * static_cast<float>(g - 1) / static_cast<float>(std::max(1, gears - 1));
            const float revLimit = Mathf::Clamp01((gearTop(g) * 1.05f - fwdSpeed) / (0.05f * topSpeed));
            const float topFade = Mathf::Clamp01((limit - fwdSpeed) / (0.08f * topSpeed));
            if (!neutral) {
                engine = mass * s.acceleration * pull * throttle * (g == gears ? 1.0f : revLimit) * topFade;
                if (boosting_) engine += mass * s.boostAcceleration * topFade;
            }
        }
    } else if (back < 0.0f) {
        if (fwdSpeed > 1.0f) {
            frontBrake = rearBrake = brakeImpulse * -back;
        } else {
            reversing = true;
            const float reverseTop = s.reverseSpeed / kSpeedFigure;
            engine = mass * 3.0f * back * Mathf::Clamp01((reverseTop + fwdSpeed) / (0.2f * reverseTop));
        }
    } else {
        // Rolling resistance and engine braking.
        coasting = true;
        frontBrake = rearBrake = mass * 0.4f * dt * 0.5f;
        if (boosting_)
            engine = mass * s.boostAcceleration * Mathf::Clamp01((limit - fwdSpeed) / (0.08f * topSpeed));
    }
    if (handBrake) rearBrake = std::max(rearBrake, mass * s.handBrakeDeceleration * dt);

    if (s.automaticGear) {
        if (reversing || fwdSpeed < -0.5f) {
            currentGear = 0;
        } else {
            if (currentGear < 1) currentGear = 1;
            if (currentGear < gears && fwdSpeed > gearTop(currentGear) * 0.95f)
                ++currentGear;
            else if (currentGear > 1 && fwdSpeed < gearTop(currentGear - 1) * 0.7f)
                --currentGear;
        }
        NeutralGear = false;
    }
    const float gearSpan = gearTop(std::max(currentGear, 1));
    motorRPM = s.idleRPM + (s.maxRPM - s.idleRPM) * Mathf::Clamp01(std::fabs(fwdSpeed) / gearSpan);
    motorRPM =
        std::max(motorRPM, s.idleRPM + throttle * 1500.0f * Mathf::Clamp01(1.0f - std::fabs(fwdSpeed)));

    // Steering: toward the target at steerSpeed, with less lock at speed.
    steer_ = Mathf::MoveTowards(steer_, Mathf::Clamp(steerAmount, -1.0f, 1.0f) * (driving ? 1.0f : 0.0f),
                                s.steerSpeed * dt);
    // Less lock with speed, so the turn a full lock asks for stays one a bike can lean into.
    const float lock = std::max(s.highSpeedSteerAngle, s.maxSteerAngle / (1.0f + std::fabs(fwdSpeed) / 3.0f));
    vehicle.setSteeringValue(steer_ * lock * Mathf::Deg2Rad, kFront);
    vehicle.applyEngineForce(engine, kRear);
    // The brakes are not the vehicle's wheel brakes: those push at the tyre's contact, which on a
    // leaning bike lies to one side of the centre of mass, and on the front wheel along its steered
    // heading, and both yaw the bike hard away from the way it is steered. Only the light rolling
    // resistance of a coasting bike (which also holds it still when parked) stays with the wheels.
    const bool braking = !coasting || handBrake;
    vehicle.setBrake(braking ? 0.0f : frontBrake, kFront);
    vehicle.setBrake(braking ? 0.0f : rearBrake, kRear);
    vehicle.updateVehicle(dt);

    wheelsOnGround_ = 0;
    btScalar brakeHold = 0; // N s this step, what the wheels on the ground can grip
    btVector3 groundNormal(0, 0, 0);
    for (int i = 0; i < 2; ++i) {
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        if (!info.m_raycastInfo.m_isInContact) continue;
        ++wheelsOnGround_;
        const btScalar grip = info.m_wheelsSuspensionForce * dt * vehicle_->tuning.m_frictionSlip;
        brakeHold += std::min<btScalar>(i == kFront ? frontBrake : rearBrake, grip);
        groundNormal += info.m_raycastInfo.m_contactNormalWS;
    }
    if (braking && brakeHold > 0 && groundNormal.length2() > 1e-6f) {
        // Through the centre of mass, against the motion along the bike's heading on the ground:
        // it slows the bike and never turns it, nor pushes it backwards once stopped.
        groundNormal.normalize();
        btVector3 heading = forward - groundNormal * forward.dot(groundNormal);
        if (heading.length2() > 1e-6f) {
            heading.normalize();
            const btScalar along = chassis->getLinearVelocity().dot(heading);
            const btScalar impulse = std::min<btScalar>(brakeHold, mass * std::fabs(along));
            chassis->applyCentralImpulse(heading * (along > 0 ? -impulse : impulse));
        }
    }

    // Lean: on the ground, roll toward the lean a turn at this speed asks for (into the turn);
    // in the air, only a light hold on roll and the nose drawn along the flight path.
    const btVector3 localInertia = chassis->getInvInertiaDiagLocal();
    auto inertia = [](float inv) { return inv > 0 ? 1.0f / inv : 0.0f; };
    const float rollInertia = inertia(localInertia.z());
    const float pitchInertia = inertia(localInertia.x());
    // The lean the steering asks for (not the measured turn, which a lean itself would feed).
    const float yawRate = fwdSpeed * std::tan(steer_ * lock * Mathf::Deg2Rad) / std::max(0.5f, s.wheelBase);
    const bool grounded = wheelsOnGround_ > 0;
    float lean = std::atan(fwdSpeed * yawRate / 9.81f);
    lean = Mathf::Clamp(lean, -s.maxLeanAngle * Mathf::Deg2Rad, s.maxLeanAngle * Mathf::Deg2Rad);
    // Leaning right puts the right side down: right . up = -sin(lean).
    const float rollError = -std::sin(grounded ? lean : 0.0f) - right.dot(btVector3(0, 1, 0));
    const float rollRate = omega.dot(forward);
    const float kp = grounded ? 120.0f : 25.0f, kd = grounded ? 22.0f : 8.0f;
    btVector3 torque = forward * (rollInertia * (kp * rollError - kd * rollRate));
    if (grounded) {
        // The wheels' support pushes a leaning bike further over (its weight times the height of
        // the centre of mass above the contacts): held back here, so only the lean error counts.
        const float height = std::max(0.1f, body->centerOfMass.y);
        torque -= forward * (mass * 9.81f * height * right.dot(btVector3(0, 1, 0)));
    }
    if (!grounded && vel.length() > 3.0f) {
        const btVector3 along = vel.normalized();
        const float pitchError = forward.cross(along).dot(right);
        const float pitchRate = omega.dot(right);
        torque += right * (pitchInertia * (6.0f * pitchError - 2.0f * pitchRate));
    }
    chassis->applyTorque(torque);

    // Visual wheels: sprung and spinning (and the front one steered). Both spin alike, so the
    // turn of the first serves the second while their angles are the same to the bit.
    float spunAngle = 0.0f;
    Quaternion spun{};
    bool spunHeld = false;
    for (int i = 0; i < 2; ++i) {
        GameObject* wheel = (i == kFront ? s.frontWheel : s.rearWheel).get();
        const btWheelInfo& info = vehicle.getWheelInfo(i);
        const float ground =
            info.m_raycastInfo.m_isInContact ? info.m_raycastInfo.m_suspensionLength : s.suspensionLength;
        wheelSpin_[i] = Mathf::Repeat(wheelSpin_[i] + fwdSpeed / s.wheelRadius * Mathf::Rad2Deg * dt, 360.0f);
        if (!wheel) continue;
        const float z = (i == kFront ? 0.5f : -0.5f) * s.wheelBase;
        wheel->transform().SetLocalPosition({0, s.mountHeight - ground, z});
        static const Quaternion kUnsteered = Quaternion::Euler(0, 0.0f, 0); // the rear wheel's
        const Quaternion steering = i == kFront ? Quaternion::Euler(0, steer_ * lock, 0) : kUnsteered;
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
