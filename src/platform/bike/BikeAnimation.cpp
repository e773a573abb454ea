#include "platform/bike/BikeAnimation.h"

#include <vector>

#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Colliders.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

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

void BikeAnimation::nechayGhir() {
    BikeControl* control = Control();
    if (!control) return;
    control->crash = true;
    GameObject* rider = control->bikeSetting.bikerMan.get();
    if (thrown_ || !rider) return;
    thrown_ = true;
    rider_ = rider;
    Transform& t = rider->transform();
    seat_ = t.parent() ? &t.parent()->gameObject() : nullptr;
    seatPosition_ = t.localPosition();
    seatRotation_ = t.localRotation();

    Vector3 velocity{};
    auto* bikeBody = control->GetComponent<Rigidbody>();
    if (bikeBody) velocity = bikeBody->velocity();
    // Off the bike and falling on its own, thrown up and a little ahead.
    t.SetParent(nullptr, true);
    auto* shape = rider->AddComponent<CapsuleCollider>();
    shape->radius = 0.25f;
    shape->height = 1.6f;
    auto* body = rider->AddComponent<Rigidbody>();
    body->mass = riderMass;
    body->angularDrag = 0.5f;
    body->SetVelocity(velocity + Vector3::up() * throwSpeed + control->transform().forward());
    body->SetAngularVelocity(control->transform().right() * 2.0f);
    // Not knocked about by the bike it has just left.
    std::vector<Collider*> bikeColliders;
    control->gameObject().GetComponents(bikeColliders);
    for (Collider* c : bikeColliders)
        Physics::IgnoreCollision(*shape, *c);
}

void BikeAnimation::RestoreRider() {
    if (BikeControl* control = Control()) control->crash = false;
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
    rider->transform().SetLocalPosition(seatPosition_);
    rider->transform().SetLocalRotation(seatRotation_);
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
    if (thrown_) return;
    // The rider leans with the steering and tucks under boost.
    GameObject* rider = control->bikeSetting.bikerMan.get();
    if (!rider || rider->transform().parent() != &control->transform()) return;
    rider->transform().SetLocalRotation(Quaternion::Euler(0, 0, -control->steer() * leanWithSteer));
    if (!upperLooked_) {
        upperLooked_ = true;
        if (Transform* t = rider->transform().Find("Upper")) upper_ = &t->gameObject();
    }
    if (GameObject* upper = upper_.get()) {
        tuck_ = Mathf::MoveTowards(tuck_, control->boosting() ? tuckUnderBoost : 0.0f,
                                   tuckSpeed * Time::deltaTime);
        upper->transform().SetLocalRotation(Quaternion::Euler(tuck_, 0, 0));
    }
}

} // namespace rb
