#pragma once
// Which of a level scene's two ride cameras rides: the package's BikeCamera or
// BikeCameraOriginal, each on a camera object of its own. The player's choice is the setting
// "rideCamera" (the camera's type name); the object of the other camera is kept inactive, so
// exactly one camera tagged "MainCamera" is active and the touch controls' camera change reaches
// it. At creation (after the vehicle spawn, which comes earlier in the scene) the chosen camera
// is switched on and BikeCameraOriginal is pointed at the player's vehicle before it first wakes.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class Text;

class RideCameraChoice : public Component {
public:
    static constexpr std::string_view kSetting = "rideCamera";
    static constexpr std::string_view kPackage = "BikeCamera";
    static constexpr std::string_view kOriginal = "BikeCameraOriginal";

    Ref<GameObject> packageCamera;  // carries BikeCamera
    Ref<GameObject> originalCamera; // carries BikeCameraOriginal; inactive in the scene file
    Ref<Text> label;                // optional: names the camera that rides, for the player
    bool original = false;          // which one rides now

    // The other camera rides from now on, and the setting keeps it.
    void Toggle();

    void Awake() override;

private:
    void Apply();
};

} // namespace rb
