#include "platform/bike/EyeClearance.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"

namespace rb {

namespace {
// Metres over the higher of the two eyes the look down starts, so ground level with the last
// eye's own height is not missed.
constexpr float kLookAbove = 0.05f;
} // namespace

Vector3 EyeClearance::Keep(Vector3 eye, float dt, int groundMask, const Rigidbody* ignore,
                           const GameObject* sea) {
    if (hasLast_ && (std::fabs(eye.x - last_.x) > kCut || std::fabs(eye.z - last_.z) > kCut)) {
        // Cut away: of what was remembered, only the ground the vehicle stands on now holds.
        const bool standing = standsNow_;
        Forget();
        stood_ = standing;
    }
    float floor = -Mathf::Infinity;
    if (groundMask != 0) {
        const float from = std::max(eye.y, hasLast_ ? last_.y : eye.y) + kLookAbove;
        RaycastHit hit;
        if (Physics::RaycastSolids({eye.x, from, eye.z}, Vector3::down(), from - eye.y + kOverGround,
                                   groundMask, hit, ignore))
            floor = hit.point.y + kOverGround;
        // In the air the vehicle may never land: the eye stays up at the ground it left.
        if (stood_) floor = std::max(floor, groundY_ + kOverGround);
    }
    if (held_) floor = std::max(floor, heldY_ - kSink * std::max(dt, 0.0f));
    if (sea) floor = std::max(floor, sea->transform().position().y + kOverSea);
    held_ = floor > eye.y;
    if (held_) eye.y = heldY_ = floor;
    last_ = eye;
    hasLast_ = true;
    standsNow_ = false;
    return eye;
}

} // namespace rb
