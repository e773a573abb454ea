#pragma once
// What the two ride surfaces of a level scene share: the bike HUD record and its refresh, the
// light-bar toggle, the reset and its lock-out. The touch controls (InputControls) and the ride
// camera (BikeCameraOriginal) both drive them from the motorbike controller.
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"

namespace rb {

class BikeControl;
class GameObject;
class Rigidbody;

// The four HUD widgets of a ride display, in this order.
struct BikeUIClass {
    Ref<Image> tachometerNeedle;
    Ref<Image> barShiftGUI;
    Ref<Text> speedText;
    Ref<Text> GearText;
};

namespace ride {

// Seconds of scaled game time in which a second reset is refused.
inline constexpr float kResetLockout = 2.0f;

// The speed label (the controller's speed figure, truncated, digits only) and the gear label
// with its colour. Returns the gear number shown (the controller's current gear).
int ShowSpeedAndGear(const BikeControl& bike, const BikeUIClass& ui);

// Tachometer angle in degrees for an engine speed: 1 degree per 20 rpm, -175 at standstill,
// clamped to -180..90.
float TachometerAngle(float motorRPM);

// Turns the needle to -angle about the screen axis and scales the boost bar's width to the gauge
// (0..100). Returns the tachometer angle.
float ShowInstruments(const BikeControl& bike, const BikeUIClass& ui);

// Switches the light bar of `vehicle` on and off in turn (PLValue 0, 1, 0, ...); nothing happens
// to a vehicle without one.
void TogglePoliceLights(GameObject* vehicle, int& PLValue);

// Puts the body back on its wheels: `lift` newtons up for a physics step, upright facing `yaw`
// degrees. Refused while restTime is not 0; otherwise restTime starts at kResetLockout.
void ResetBike(Rigidbody* body, float lift, float yaw, float& restTime);

// Counts the lock-out down by the frame's scaled time.
void CountDownLockout(float& restTime);

} // namespace ride
} // namespace rb
