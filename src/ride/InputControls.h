#pragma once
// The on-screen ride controls of a level scene. The scene's hold buttons call the press and
// release operations; once per frame the held buttons become the motorbike controller's inputs
// (throttle and steering ramp, the rest is written at once) and the speed and gear labels are
// refreshed (with the tachometer needle and the boost bar, as the ride camera drives them). The vehicle is the active object tagged "Player", found at creation (the vehicle
// spawn has activated it earlier in the same scene start).
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "ride/BikeHud.h"

namespace rb {

class BikeControl;
class GameObject;
class Rigidbody;
class TypeRegistry;

class InputControls : public Component {
public:
    Ref<GameObject> target;
    Ref<BikeControl> bikeScript;
    Ref<Rigidbody> myRigidbody;
    bool accelPress = false;
    bool rightSteer = false;
    bool leftSteer = false;
    BikeUIClass BikeUI;
    int gearst = 0;
    float restTime = 0.0f; // seconds of reset lock-out left
    int PLValue = 0;       // light bar: 1 on

    void BikeAccelForward();
    void BikeAccelFwdStop();
    void BikeAccelBackward();
    void BikeAccelBackStop();
    void BikeSteerLeft();
    void BikeSteerRight();
    void BikeSteerStop();
    void BikeHandBrake(bool HBrakeing);
    void BikeNosPress();
    void BikeNosRelease();
    void ChangeCamera();
    void PoliceLightSwitch();
    void RestBike();
    void UpdateControl();
    void ShowBikeUI();

    void Awake() override;
    void Update() override;
};

void RegisterRideTypes(TypeRegistry& registry);

} // namespace rb
