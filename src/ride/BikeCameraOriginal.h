#pragma once
// A ride camera of a level scene, the alternative to the package's BikeCamera. Once per frame
// (LateUpdate, after the frame's physics and scripts) it follows `target` from behind and above,
// pulls in in front of whatever on `lineOfSightMask` stands between it and the bike (the bike's
// own colliders never do), widens the
// field of view of its own Camera with speed, sits at the vehicle's fixed viewpoints when
// switched to them, watches the rider after a crash and refreshes the whole bike HUD. It also
// offers ride setters that write straight into the motorbike controller, and polls four keys: G
// reset, R reload the scene, E light bar, C next view.
//
// The controller and body of `target` are read again every frame, so a vehicle swapped under the
// same target is picked up; its viewpoints and rider are read once, at creation.
#include <vector>

#include "platform/bike/EyeClearance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "ride/BikeHud.h"

namespace rb {

class BikeControl;
class Camera;
class GameObject;
class Rigidbody;

class BikeCameraOriginal : public Component {
public:
    Ref<GameObject> target; // the vehicle to follow (scene-set)
    Ref<GameObject> BikerMan;
    float smooth = 0.3f;   // seconds: smoothing time of the yaw follow
    float distance = 5.0f; // metres behind the pivot
    float height = 1.0f;   // metres: pivot above the vehicle's origin
    float Angle = 20.0f;   // degrees of downward pitch in the follow view
    std::vector<Ref<GameObject>> cameraSwitchView;
    BikeUIClass BikeUI;
    int lineOfSightMask = 0; // layers whose colliders block the view; empty blocks nothing
    // The sea, in a scene that has one: the eye keeps above its object's height. The eye also
    // keeps clear over the solid ground of lineOfSightMask under it (EyeClearance), in the follow
    // view and at the viewpoints alike.
    Ref<GameObject> water;
    float yVelocity = 0.0f; // state of the yaw smoothing, degrees per second
    int Switch = 0;         // 0 follow; k >= 1 viewpoint k (entry k-1)
    int gearst = 0;
    float thisAngle = -150.0f; // tachometer angle, degrees
    float restTime = 0.0f;     // seconds of reset lock-out left
    Ref<Rigidbody> myRigidbody;
    Ref<BikeControl> bikeScript;
    int PLValue = 0; // light bar: 1 on

    void BikeAccelForward(float amount);
    void BikeAccelBack(float amount);
    void BikeSteer(float amount);
    void BikeHandBrake(bool HBrakeing);
    void BikeShift(bool Shifting);
    // Next view: 0, 1, ..., number of viewpoints, 0.
    void CameraSwitch();
    void PoliceLightSwitch();
    void RestBike();
    void ShowBikeUI();
    // How far from `from` along the unit `direction` the camera may stand: the distance to the
    // first collider of lineOfSightMask within `distance` that is not the vehicle's own, else
    // `distance`.
    float AdjustLineOfSight(Vector3 from, Vector3 direction) const;

    void Awake() override;
    void LateUpdate() override;

private:
    void ReadVehicle();

    Ref<Camera> camera_; // the Camera beside it, once found
    EyeClearance clearance_;
};

} // namespace rb
