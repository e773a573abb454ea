#include "platform/bike/BikeAnimation.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
constexpr float kGravity = 9.81f; // m/s²
// The share of the load above the rider's weight that the knees give way to: a landing of n g
// pushes the hips down as (n - 1) x this x g would. Weightless in the air, they float up as much.
constexpr float kLoadShare = 0.25f;
// Longest step of the hips' spring, seconds: a long frame is taken in pieces this long.
constexpr float kMaxHipStep = 1.0f / 60.0f;
// How far the legs may stretch along their height to reach the pegs from standing hips.
constexpr float kMaxStretch = 1.35f;
// Metres the hips may move before the rider's pose is worked out and written again: far below
// what a screen shows, and a rider sitting still then costs nothing a frame.
constexpr float kHipStill = 1e-4f;

// A point of the rider's side plane: x up, y ahead (metres from the hips).
Vector2 Side(Vector3 p) {
    return {p.y, p.z};
}

} // namespace

BikeAnimation::SeatPose BikeAnimation::PoseFor(float rise, Vector2 hand, Vector2 foot) {
    // The hips go up by `rise` and back by whatever keeps the hands' reach to the grips; the upper
    // body turns about the hips to point there again.
    SeatPose pose;
    if (hand.sqrMagnitude() > 0) {
        const float up = hand.x - rise;
        pose.back =
            Mathf::Clamp(std::sqrt(std::max(hand.sqrMagnitude() - up * up, 0.0f)) - hand.y, -0.1f, 0.25f);
        pose.upperTurn =
            (Mathf::Atan2(hand.y + pose.back, up) - Mathf::Atan2(hand.y, hand.x)) * Mathf::Rad2Deg;
    }
    // The legs, from the hips to the pegs: stretched along their height (scaled before they are
    // turned) and turned about the hips so that the boots come where the pegs are.
    if (std::fabs(foot.x) > 0.05f) {
        const Vector2 to{foot.x - rise, foot.y + pose.back};
        pose.stretch = std::sqrt(std::max(to.sqrMagnitude() - foot.y * foot.y, 1e-4f)) / std::fabs(foot.x);
        pose.legTurn =
            (Mathf::Atan2(to.y, to.x) - Mathf::Atan2(foot.y, pose.stretch * foot.x)) * Mathf::Rad2Deg;
    }
    return pose;
}

BikeControl* BikeAnimation::Control() const {
    // Looked up by type (on this object, else the nearest ancestor) only while the one found last
    // is gone or no longer above this object: it asks every frame.
    if (BikeControl* c = control_.get(); c && transform().IsChildOf(c->transform())) return c;
    BikeControl* found = nullptr;
    for (Transform* t = &transform(); t && !found; t = t->parent())
        found = t->gameObject().GetComponent<BikeControl>();
    control_ = found;
    return found;
}

void BikeAnimation::FindParts(GameObject& rider) {
    if (partsFound_ && rider_.get() == &rider) return;
    partsFound_ = true;
    poseDrawn_ = false;
    rider_ = &rider;
    restPosition_ = rider.transform().localPosition();
    Transform* upper = rider.transform().Find("Upper");
    Transform* legs = rider.transform().Find("Legs");
    upper_ = upper ? &upper->gameObject() : nullptr;
    legs_ = legs ? &legs->gameObject() : nullptr;
    // A rider with the pegs far ahead (feet-forward controls) cannot rise as far with the hands
    // still on the grips: the legs would have to grow. Stand as high as they reach.
    maxRise_ = standRise;
    while (maxRise_ > 0 && PoseFor(maxRise_, Side(hands), Side(feet)).stretch > kMaxStretch)
        maxRise_ -= 0.01f;
    maxRise_ = std::max(maxRise_, 0.0f);
}

void BikeAnimation::nechayGhir() {
    BikeControl* control = Control();
    if (!control) return;
    control->crash = true;
    GameObject* rider = control->bikeSetting.bikerMan.get();
    if (thrown_ || !rider) return;
    FindParts(*rider);
    thrown_ = true;
    poseDrawn_ = false;
    Transform& t = rider->transform();
    seat_ = t.parent() ? &t.parent()->gameObject() : nullptr;
    seatRotation_ = t.localRotation();
    if (GameObject* legs = legs_.get()) legs->transform().SetLocalScale({1, 1, 1});

    Vector3 velocity{};
    auto* bikeBody = control->GetComponent<Rigidbody>();
    if (bikeBody) velocity = bikeBody->velocity();
    // Off the bike and falling on its own, thrown up and a little ahead, head over heels (and a
    // little sideways, the way the bike was steering).
    t.SetParent(nullptr, true);
    auto* shape = rider->AddComponent<CapsuleCollider>();
    shape->radius = 0.28f;
    shape->height = 1.5f;
    shape->center = {0, 0.15f, 0}; // the body's middle is above the hips
    auto* body = rider->AddComponent<Rigidbody>();
    body->mass = riderMass;
    body->angularDrag = 0.5f;
    const Transform& bike = control->transform();
    body->SetVelocity(velocity + Vector3::up() * throwSpeed + bike.forward() * throwAhead);
    body->SetAngularVelocity(bike.right() * throwSpin - bike.forward() * (2.0f * control->steer() + 0.6f));
    flailPhase_ = 0;
    // Not knocked about by the bike it has just left.
    std::vector<Collider*> bikeColliders;
    control->gameObject().GetComponents(bikeColliders);
    for (Collider* c : bikeColliders)
        Physics::IgnoreCollision(*shape, *c);
}

void BikeAnimation::RestoreRider() {
    if (BikeControl* control = Control()) control->crash = false;
    airTime_ = holdLeft_ = hip_ = hipRate_ = loadPush_ = 0;
    haveLastSpeed_ = false;
    poseDrawn_ = false;
    if (!thrown_) return;
    thrown_ = false;
    GameObject* rider = rider_.get();
    if (!rider) return;
    if (auto* body = rider->GetComponent<Rigidbody>()) {
        body->SetEnabled(false);
        Destroy(body);
    }
    if (auto* shape = rider->GetComponent<CapsuleCollider>()) {
        shape->SetEnabled(false);
        Destroy(shape);
    }
    GameObject* seat = seat_.get();
    rider->transform().SetParent(seat ? &seat->transform() : nullptr, false);
    rider->transform().SetLocalPosition(restPosition_);
    rider->transform().SetLocalRotation(seatRotation_);
    for (GameObject* part : {upper_.get(), legs_.get()})
        if (part) part->transform().SetLocalRotation(Quaternion::identity());
}

void BikeAnimation::Update() {
    BikeControl* control = Control();
    if (!control) return;
    // Set only on a change: activating runs the effect's OnEnable, which starts it afresh.
    auto show = [](const Ref<GameObject>& effect, bool on) {
        if (GameObject* o = effect.get(); o && o->activeSelf() != on) o->SetActive(on);
    };
    show(nitroFlame, !thrown_ && control->boosting());
    show(dust, !thrown_ && control->wheelsOnGround() > 0 && control->speed > dustSpeed);
    const float dt = Time::deltaTime;
    if (thrown_) {
        if (GameObject* rider = rider_.get()) Flail(*rider, dt);
        return;
    }
    GameObject* rider = control->bikeSetting.bikerMan.get();
    if (!rider || rider->transform().parent() != &control->transform()) return;
    FindParts(*rider);
    // The rider leans with the steering and tucks under boost.
    const float lean = -control->steer() * leanWithSteer;
    if (!poseDrawn_ || lean != drawnLean_) {
        rider->transform().SetLocalRotation(Quaternion::AngleAxis(lean, Vector3::forward()));
        drawnLean_ = lean;
    }
    tuck_ = Mathf::MoveTowards(tuck_, control->boosting() ? tuckUnderBoost : 0.0f, tuckSpeed * dt);
    Stand(*control, *rider, dt);
}

void BikeAnimation::FixedUpdate() {
    // The load the rider feels, in g, from the body's change of upward speed over each physics
    // step (frames may hold none or several): 1 riding along, 0 in the air, several on a landing.
    // What it pushes on the hips is gathered here and spent by the next frame.
    BikeControl* control = Control();
    const auto* body = control ? control->GetComponent<Rigidbody>() : nullptr;
    const float dt = Time::fixedDeltaTime;
    if (thrown_ || !body || dt <= 0) {
        haveLastSpeed_ = false;
        return;
    }
    const float up = body->velocity().y;
    if (haveLastSpeed_) {
        const float load = Mathf::Clamp((up - lastUpSpeed_) / dt / kGravity + 1, 0.0f, 20.0f);
        loadPush_ += -(load - 1) * kLoadShare * kGravity * dt;
    }
    lastUpSpeed_ = up;
    haveLastSpeed_ = true;
}

void BikeAnimation::Stand(const BikeControl& control, GameObject& rider, float dt) {
    if (dt > 0) {
        if (control.wheelsOnGround() == 0) {
            airTime_ += dt;
        } else {
            holdLeft_ = airTime_ >= standAfterAir ? standHold : std::max(0.0f, holdLeft_ - dt);
            airTime_ = 0;
        }
        const float target = airTime_ >= standAfterAir || holdLeft_ > 0 ? maxRise_ : 0.0f;
        // What the physics steps since the last frame pushed, spread over this frame.
        const float push = loadPush_ / dt;
        loadPush_ = 0;
        for (float left = dt; left > 0; left -= kMaxHipStep) {
            const float h = std::min(left, kMaxHipStep);
            hipRate_ += (-hipStiffness * (hip_ - target) - hipDamping * hipRate_ + push) * h;
            hip_ += hipRate_ * h;
        }
        // The hips sink no deeper than absorbDepth into the seat, and rise no higher than standing.
        const float lo = -absorbDepth, hi = maxRise_ + 0.03f;
        if (hip_ < lo || hip_ > hi) {
            hip_ = Mathf::Clamp(hip_, lo, hi);
            hipRate_ = 0;
        }
    }

    // Nothing else writes these parts while the rider sits on the bike (a throw or a revive
    // draws them afresh), so a pose still where it was drawn is not written again.
    if (poseDrawn_ && std::fabs(hip_ - drawnHip_) < kHipStill && tuck_ == drawnTuck_) return;
    poseDrawn_ = true;
    drawnHip_ = hip_;
    drawnTuck_ = tuck_;
    const SeatPose pose = PoseFor(hip_, Side(hands), Side(feet));
    rider.transform().SetLocalPosition(restPosition_ + Vector3(0, hip_, -pose.back));
    if (GameObject* upper = upper_.get())
        upper->transform().SetLocalRotation(Quaternion::AngleAxis(tuck_ + pose.upperTurn, Vector3::right()));
    if (GameObject* legs = legs_.get(); legs && pose.stretch > 0) {
        legs->transform().SetLocalScale({1, pose.stretch, 1});
        legs->transform().SetLocalRotation(Quaternion::AngleAxis(pose.legTurn, Vector3::right()));
    }
}

void BikeAnimation::Flail(GameObject& rider, float dt) {
    // Arms and legs thrash with the tumble; as it stops the body goes slack, opened out from the
    // riding crouch (upper body back, legs down from the hips).
    const auto* body = rider.GetComponent<Rigidbody>();
    const float spin = body ? body->angularVelocity().magnitude() : 0.0f;
    const float swing = Mathf::Clamp01(spin / std::max(throwSpin, 0.1f));
    flailPhase_ += dt * (5.0f + 1.5f * spin);
    const float slack = 1 - swing;
    if (GameObject* upper = upper_.get())
        upper->transform().SetLocalRotation(
            Quaternion::Euler(-25.0f * slack + 40.0f * swing * std::sin(flailPhase_), 0, 0));
    if (GameObject* legs = legs_.get())
        legs->transform().SetLocalRotation(
            Quaternion::Euler(35.0f * slack - 55.0f * swing * std::sin(flailPhase_ + 1.9f), 0,
                              12.0f * swing * std::sin(flailPhase_ * 0.7f)));
}

} // namespace rb
