#pragma once
// The package's ride camera. It follows vehicle body `a` of `targets` from behind and above and,
// after a crash, turns to watch rider `b` of `riders` (both indexes are read when it starts).
// `Switch` 0 follows; k >= 1 sits at the vehicle's viewpoint k (bikeSetting.cameraSwitchView).
// Disabling the component stops it following. Wherever it puts the eye, the eye keeps clear over
// the solid ground of `groundMask` under it and over the sea `water` (EyeClearance).
#include <vector>

#include "platform/bike/EyeClearance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class BikeControl;
class GameObject;
class Rigidbody;

class BikeCamera : public Component {
public:
    int a = 0;
    int b = 0;
    std::vector<Ref<GameObject>> targets;
    std::vector<Ref<GameObject>> riders;
    int Switch = 0;
    float distance = 6.0f; // metres behind
    float height = 2.0f;   // metres above the body's origin
    float Angle = 12.0f;   // degrees of downward pitch
    float smooth = 0.3f;   // seconds to catch up with the bike's heading
    int groundMask = 0;    // layers of the solid ground the eye keeps over; empty: none
    Ref<GameObject> water; // the sea, in a scene that has one: the eye keeps over its height

    // Next view: 0, 1, ..., number of viewpoints, 0.
    void CameraSwitch();
    GameObject* target() const { return target_.get(); }

    void Start() override;
    void LateUpdate() override;

private:
    BikeControl* ControlOf(GameObject& t);

    Ref<GameObject> target_, rider_;
    Ref<BikeControl> control_;
    Ref<Rigidbody> body_; // the target's, found with control_
    Ref<GameObject> controlOf_;
    EyeClearance clearance_;
    float yVelocity_ = 0.0f;
    // The turn it gave itself last frame, the pitch it used and its heading in [0, 360) degrees.
    bool ownSet_ = false;
    Quaternion ownRotation_{};
    float ownAngle_ = 0.0f;
    float ownYaw_ = 0.0f;
};

} // namespace rb
