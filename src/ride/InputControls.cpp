#include "ride/InputControls.h"

#include <charconv>
#include <exception>
#include <string_view>

#include "platform/bike/BikeControl.h"
#include "platform/bike/PoliceLights.h"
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
// Seconds of scaled game time in which a second reset is refused.
constexpr float kResetLockout = 2.0f;
constexpr float kLockoutResidue = 1e-4f;
// Newtons, along world up, over one physics step: enough to lift the bike off whatever it lies on.
constexpr float kResetLift = 50000.0f;

// Writes an integer as plain digits without allocating (labels are refreshed every frame).
void SetNumber(Text& label, int value) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    (void)ec;
    std::string_view digits(buf, static_cast<std::size_t>(end - buf));
    if (label.text != digits) label.text.assign(digits);
}

void SetLabel(Text& label, std::string_view text) {
    if (label.text != text) label.text.assign(text);
}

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
    if (restTime != 0.0f) {
        restTime = Mathf::MoveTowards(restTime, 0.0f, Time::deltaTime);
        // Frame times do not add up to 2 exactly in floats; a residue far below one frame would
        // refuse a reset asked for a whole 2 s after the last.
        if (restTime < kLockoutResidue) restTime = 0.0f;
    }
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
    if (!target) return;
    auto* lights = target->GetComponent<PoliceLights>();
    if (!lights) return;
    PLValue = PLValue + 1 > 1 ? 0 : PLValue + 1;
    if (PLValue == 1)
        lights->activeLight = true;
    else if (PLValue == 0)
        lights->activeLight = false;
}

void InputControls::RestBike() {
    if (restTime != 0.0f) return;
    if (myRigidbody) {
        myRigidbody->AddForce(Vector3::up() * kResetLift, ForceMode::Force);
        // Upright, facing the way the controls' own object faces.
        float yaw = transform().eulerAngles().y;
        myRigidbody->MoveRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    restTime = kResetLockout;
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
    const BikeControl& bike = *bikeScript;
    gearst = bike.currentGear;
    // The controller's speed figure is never negative, so truncation is a floor here.
    if (Text* speedLabel = BikeUI.speedText.get()) SetNumber(*speedLabel, Mathf::SaturatingToInt(bike.speed));

    Text* gearLabel = BikeUI.GearText.get();
    if (!gearLabel) return;
    enum class Shown { Gear, Reverse, Neutral };
    Shown shown;
    if (bike.bikeSetting.automaticGear) {
        if (gearst > 0 && bike.speed > 1.0f)
            shown = Shown::Gear;
        else if (bike.speed > 1.0f)
            shown = Shown::Reverse;
        else
            shown = Shown::Neutral;
    } else {
        if (bike.NeutralGear)
            shown = Shown::Neutral;
        else if (bike.currentGear != 0)
            shown = Shown::Gear;
        else
            shown = Shown::Reverse;
    }
    switch (shown) {
    case Shown::Gear:
        SetNumber(*gearLabel, gearst);
        gearLabel->color = Color{0, 1, 0, 1};
        break;
    case Shown::Reverse:
        SetLabel(*gearLabel, "R");
        gearLabel->color = Color{1, 0, 0, 1};
        break;
    case Shown::Neutral:
        SetLabel(*gearLabel, "N");
        gearLabel->color = Color{1, 1, 1, 1};
        break;
    }
}

} // namespace rb
