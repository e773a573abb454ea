#pragma once
// A scripted course volume. When the player's vehicle enters, by the first flag that is set:
//   isFlip        a slow-motion jump: time scale 0.3 (unless the body's drag is exactly 0.6, the
//                 mark of a vehicle inside an animation zone), the ride camera cuts to the
//                 vehicle's viewpoint 3, and 1 s of game time later drag 0, scale 1, follow view;
//   isdrag        the end of a drag zone and of any slow motion: drag 0, follow view, scale 1;
//   speedBreaker  drag 0.8;
//   (none)        the scenery animation `Anim` starts and the drag becomes 0.6.
// On the first contact of a collision with the vehicle it puts the vehicle in first gear.
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace rb {

class Animator;
class BikeControl;
class Camera;
class GameObject;
class Rigidbody;
class b;

class animPlay : public Component {
public:
    Ref<Animator> Anim;
    bool isdrag = false;
    bool isFlip = false;
    bool speedBreaker = false;
    Ref<Camera> MyCamera; // the ride camera; its object carries the BikeCamera
    Ref<b> gm;            // the result relay, whose Target is the vehicle
    Ref<BikeControl> bikeScript;

    static constexpr float kSlowMotion = 0.3f;
    static constexpr float kJumpSeconds = 1.0f; // game time
    static constexpr int kJumpView = 3;
    static constexpr float kAnimationDrag = 0.6f;
    static constexpr float kSpeedBreakerDrag = 0.8f;

    void OnTriggerEnter(GameObject& other) override;
    void OnCollisionEnter(const Collision& collision) override;

private:
    Routine Jump(Ref<Rigidbody> body);
    void SetView(int view);
};

} // namespace rb
