/*
 * Changes the vehicle's drag, the ride camera's view and the global time scale when the player
 * enters a volume, one branch per entry. Drag also serves as a message between volumes: the value
 * set by the plain branch tells a later jump to skip slow motion.
 */
#include "course/animPlay.h"

#include "level/LevelHelpers.h"
#include "level/b.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace rb {

void animPlay::SetView(int view) {
    if (!MyCamera) return;
    if (auto* rideCamera = MyCamera->GetComponent<BikeCamera>()) rideCamera->Switch = view;
}

Routine animPlay::Jump(Ref<Rigidbody> body) {
    // The exact comparison works because the plain branch assigns this same constant.
    if (body && body->drag != kAnimationDrag) Time::timeScale = kSlowMotion;
    SetView(kJumpView);
    // Counted in game time: at scale 0.3 this second lasts about 3.3 real seconds.
    co_await Wait(kJumpSeconds);
    // Tested again, since the body may have gone during the wait; time scale and view are restored
    // regardless.
    if (body) body->drag = 0.0f;
    Time::timeScale = 1.0f;
    SetView(0);
}

void animPlay::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    Rigidbody* body = BodyOf(other);
    if (isFlip) {
        StartRoutine(Jump(body));
    } else if (isdrag) {
        if (body) body->drag = 0.0f;
        SetView(0);
        Time::timeScale = 1.0f;
    } else if (speedBreaker) {
        if (body) body->drag = kSpeedBreakerDrag;
    } else {
        if (Anim) Anim->SetEnabled(true);
        if (body) body->drag = kAnimationDrag;
    }
}

void animPlay::OnCollisionEnter(const Collision& collision) {
    if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
    if (!gm || !gm->Target) return;
    bikeScript = gm->Target->GetComponent<BikeControl>();
    if (bikeScript) bikeScript->currentGear = 1;
}

} // namespace rb
