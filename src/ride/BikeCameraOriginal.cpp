#include "ride/BikeCameraOriginal.h"

#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"

namespace rb {

namespace {

// Newtons along world up over one physics step: ten times the touch controls' lift.
constexpr float kResetLift = 500000.0f;
// Field of view in degrees: 60 at standstill, 1 degree wider per 10 of the speed figure, at most 90.
constexpr float kBaseFov = 60.0f;
constexpr float kMaxFov = 90.0f;
constexpr float kFovPerSpeed = 0.1f;
// Per second: how fast the camera turns to a fixed viewpoint's orientation.
constexpr float kViewpointTurn = 5.0f;

} // namespace

void BikeCameraOriginal::Awake() {
    ReadVehicle();
    if (BikeControl* bike = bikeScript.get()) {
        cameraSwitchView = bike->bikeSetting.cameraSwitchView;
        BikerMan = bike->bikeSetting.bikerMan;
    }
}

void BikeCameraOriginal::ReadVehicle() {
    GameObject* t = target.get();
    // Components of this target still there are what a search would find again (a component
    // added later comes after them): the search is for a target changed, or a part gone.
    if (t && bikeScript && myRigidbody && &bikeScript->gameObject() == t && &myRigidbody->gameObject() == t)
        return;
    bikeScript = t ? t->GetComponent<BikeControl>() : nullptr;
    myRigidbody = t ? t->GetComponent<Rigidbody>() : nullptr;
}

void BikeCameraOriginal::BikeAccelForward(float amount) {
    if (BikeControl* bike = bikeScript.get()) bike->accelFwd = amount;
}

void BikeCameraOriginal::BikeAccelBack(float amount) {
    if (BikeControl* bike = bikeScript.get()) bike->accelBack = amount;
}

void BikeCameraOriginal::BikeSteer(float amount) {
    if (BikeControl* bike = bikeScript.get()) bike->steerAmount = amount;
}

void BikeCameraOriginal::BikeHandBrake(bool HBrakeing) {
    if (BikeControl* bike = bikeScript.get()) bike->brake = HBrakeing;
}

void BikeCameraOriginal::BikeShift(bool Shifting) {
    if (BikeControl* bike = bikeScript.get()) bike->shift = Shifting;
}

void BikeCameraOriginal::CameraSwitch() {
    ++Switch;
    if (Switch > static_cast<int>(cameraSwitchView.size())) Switch = 0;
}

void BikeCameraOriginal::PoliceLightSwitch() {
    ride::TogglePoliceLights(target.get(), PLValue);
}

void BikeCameraOriginal::RestBike() {
    // Upright, facing the way the camera looks.
    ride::ResetBike(myRigidbody.get(), kResetLift, transform().eulerAngles().y, restTime);
}

void BikeCameraOriginal::ShowBikeUI() {
    if (!bikeScript) return;
    gearst = ride::ShowSpeedAndGear(*bikeScript, BikeUI);
    thisAngle = ride::ShowInstruments(*bikeScript, BikeUI);
}

float BikeCameraOriginal::AdjustLineOfSight(Vector3 from, Vector3 direction) const {
    RaycastHit hit;
    // The bike it watches never hides itself: a ray from above it meets its own body when it
    // lands nose down, and the view would jump into it.
    if (Physics::RaycastSolids(from, direction, distance, lineOfSightMask, hit, myRigidbody.get()))
        return hit.distance;
    return distance;
}

void BikeCameraOriginal::LateUpdate() {
    GameObject* t = target.get();
    if (!t) return;
    ReadVehicle();

    if (Input::GetKeyDown(KeyCode::G)) RestBike();
    // Backspace, not R: the key map gives R to the ride controls' reset, and a key that put the
    // bike back on its wheels with one camera and threw the ride away with the other would cost a
    // player their run.
    if (Input::GetKeyDown(KeyCode::Backspace)) {
        // Leaving the level: play resumes at normal speed, as every way out of a level does.
        Time::timeScale = 1.0f;
        SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
    }
    if (Input::GetKeyDown(KeyCode::E)) PoliceLightSwitch();
    ride::CountDownLockout(restTime);
    ShowBikeUI();

    const float speed = bikeScript ? bikeScript->speed : 0.0f;
    // Its own Camera, searched for again only once the one found is gone.
    Camera* cam = camera_.get();
    if (!cam || &cam->gameObject() != &gameObject()) camera_ = cam = GetComponent<Camera>();
    if (cam) cam->fieldOfView = Mathf::Clamp(speed * kFovPerSpeed + kBaseFov, kBaseFov, kMaxFov);

    if (Input::GetKeyDown(KeyCode::C)) CameraSwitch();

    Transform& self = transform();
    const float dt = Time::deltaTime;
    if (bikeScript && bikeScript->crash) {
        if (GameObject* rider = BikerMan.get()) self.LookAt(rider->transform().position(), Vector3::up());
        return;
    }
    if (bikeScript && bikeScript->wheelsOnGround() > 0) clearance_.Stood(t->transform().position().y);
    if (Switch != 0) {
        const std::size_t k = static_cast<std::size_t>(Switch - 1);
        if (k < cameraSwitchView.size())
            if (GameObject* view = cameraSwitchView[k].get()) {
                const Transform& v = view->transform();
                self.SetPosition(
                    clearance_.Keep(v.position(), dt, lineOfSightMask, myRigidbody.get(), water.get()));
                self.SetRotation(Quaternion::Lerp(self.rotation(), v.rotation(), kViewpointTurn * dt));
                return;
            }
    }
    const Transform& bike = t->transform();
    const float yaw = Mathf::SmoothDampAngle(self.rotation().eulerYaw(), bike.rotation().eulerYaw(),
                                             yVelocity, smooth, Mathf::Infinity, dt);
    self.SetEulerAngles({Angle, yaw, 0.0f});
    const Vector3 dir = self.rotation() * Vector3::back();
    const Vector3 pivot = bike.position() + Vector3(0.0f, height, 0.0f);
    self.SetPosition(clearance_.Keep(pivot + dir * AdjustLineOfSight(pivot, dir), dt, lineOfSightMask,
                                     myRigidbody.get(), water.get()));
}

} // namespace rb
