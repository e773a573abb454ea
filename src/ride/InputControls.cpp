#include "ride/InputControls.h"

#include <exception>

#include "platform/bike/BikeControl.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {

// Per second, in controller input units (full travel is 1): the throttle and the steering ramp
// up to full in 0.5 s and the steering snaps back to centre in 1/30 s.
constexpr float kRampRate = 2.0f;
constexpr float kCentreRate = 30.0f;
// Newtons, along world up, over one physics step: enough to lift the bike off whatever it lies on.
constexpr float kResetLift = 50000.0f;

} // namespace

void InputControls::Awake() {
    GameObject* player = GameObject::FindWithTag("Player");
    target = player;
    bikeScript = player ? player->GetComponent<BikeControl>() : nullptr;
    myRigidbody = player ? player->GetComponent<Rigidbody>() : nullptr;
    accelPress = false;
    rightSteer = false;
    leftSteer = false;
}

void InputControls::Update() {
    ride::CountDownLockout(restTime);
    UpdateControl();
    ShowBikeUI();
}

void InputControls::BikeAccelForward() {
    accelPress = true;
}

void InputControls::BikeAccelFwdStop() {
    accelPress = false;
}

void InputControls::BikeAccelBackward() {
    if (bikeScript) bikeScript->accelBack = -1.0f;
    Debug::Log("here");
}

void InputControls::BikeAccelBackStop() {
    if (bikeScript) bikeScript->accelBack = 0.0f;
}

void InputControls::BikeSteerLeft() {
    leftSteer = true;
}

void InputControls::BikeSteerRight() {
    rightSteer = true;
}

void InputControls::BikeSteerStop() {
    rightSteer = false;
    leftSteer = false;
}

void InputControls::BikeHandBrake(bool HBrakeing) {
    if (bikeScript) bikeScript->brake = HBrakeing;
}

void InputControls::BikeNosPress() {
    if (bikeScript) bikeScript->shift = true;
}

void InputControls::BikeNosRelease() {
    if (bikeScript) bikeScript->shift = false;
}

void InputControls::ChangeCamera() {
    // The camera's answer is its own business; a failing camera must not take the controls down.
    try {
        if (GameObject* cam = GameObject::FindWithTag("MainCamera")) cam->SendMessage("CameraSwitch");
    } catch (const std::exception&) {
    } catch (...) {
    }
}

void InputControls::PoliceLightSwitch() {
    ride::TogglePoliceLights(target.get(), PLValue);
}

void InputControls::RestBike() {
    // Upright, facing the way the controls' own object faces.
    ride::ResetBike(myRigidbody.get(), kResetLift, transform().eulerAngles().y, restTime);
}

void InputControls::UpdateControl() {
    if (!bikeScript) return;
    BikeControl& bike = *bikeScript;
    const float dt = Time::deltaTime;
    if (accelPress)
        bike.accelFwd = Mathf::MoveTowards(bike.accelFwd, 1.0f, kRampRate * dt);
    else
        bike.accelFwd = 0.0f;
    // Both buttons held: the left ramp runs, then the right one, and there is no centring.
    if (leftSteer) bike.steerAmount = Mathf::MoveTowards(bike.steerAmount, -1.0f, kRampRate * dt);
    if (rightSteer) {
        bike.steerAmount = Mathf::MoveTowards(bike.steerAmount, 1.0f, kRampRate * dt);
        return;
    }
    if (!leftSteer) bike.steerAmount = Mathf::MoveTowards(bike.steerAmount, 0.0f, kCentreRate * dt);
}

void InputControls::ShowBikeUI() {
    if (!bikeScript) return;
    gearst = ride::ShowSpeedAndGear(*bikeScript, BikeUI);
    ride::ShowInstruments(*bikeScript, BikeUI);
}

} // namespace rb
