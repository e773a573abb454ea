#pragma once
// Where a ride camera's eye may stand: over solid ground by a margin and over the sea by a
// margin, never in a road piece or under the water. Both ride cameras pass the eye they have
// placed through it once a frame. It remembers the eye it gave last and the ground the vehicle
// last stood on, so that a camera following a bike that drops off a road's edge or end stays up
// at the road instead of sinking after it under the slab; once held up, it lets go slowly.
#include "platform/core/Math.h"

namespace rb {

class GameObject;
class Rigidbody;

class EyeClearance {
public:
    // Metres the eye keeps over the solid surface under it and over the ground the vehicle last
    // stood on: the near plane's corners (0.3 m out, under 0.7 m from the eye at a 90 degree field
    // of view) stay out of the road.
    static constexpr float kOverGround = 0.8f;
    // Metres over the still sea: its waves rise 0.37 m, and the near plane's corners hang under
    // the eye.
    static constexpr float kOverSea = 1.0f;
    // Metres a second an eye held up sinks toward where it is asked to be once what held it has
    // gone (ground it has passed the edge of, a landing lower down): it settles without a jump.
    static constexpr float kSink = 2.0f;
    // Metres across from the last eye beyond which a new eye is a cut (a revive, another view):
    // nothing of the last one carries over.
    static constexpr float kCut = 4.0f;

    // The vehicle touches the ground this frame, at height `y` (metres; its origin rests there).
    // Call before Keep.
    void Stood(float y) {
        groundY_ = y;
        stood_ = standsNow_ = true;
    }

    // `eye` raised, if need be, to kOverGround over the first solid collider on `groundMask`'s
    // layers under it (the colliders of `ignore` passed through) and over the ground the vehicle
    // last stood on, and to kOverSea over the height of `sea`'s object, when there is one. The
    // ground under the eye is looked for from the higher of this eye and the last, so ground the
    // eye has been kept over is found again when the eye asked for has sunk under it. `dt` is
    // the frame's game time in seconds.
    Vector3 Keep(Vector3 eye, float dt, int groundMask, const Rigidbody* ignore, const GameObject* sea);

    // The next eye starts afresh (a view that sets the eye elsewhere came between).
    void Forget() { hasLast_ = held_ = stood_ = standsNow_ = false; }

private:
    Vector3 last_{};
    float heldY_ = 0.0f;   // the height the eye was held at, while held_
    float groundY_ = 0.0f; // the vehicle's last ground, while stood_
    bool hasLast_ = false;
    bool held_ = false;
    bool stood_ = false;
    bool standsNow_ = false; // Stood this frame
};

} // namespace rb
