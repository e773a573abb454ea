// The level scene's choice between the package camera and BikeCameraOriginal: the setting picks
// one at creation, the other stays off, and a toggle swaps them and keeps the choice.
#include <gtest/gtest.h>

#include <string>

#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/store/Settings.h"
#include "platform/ui/Graphic.h"
#include "ride/BikeCameraOriginal.h"
#include "ride/InputControls.h"
#include "ride/RideCameraChoice.h"
#include "support/World.h"

namespace rb {
namespace {

// The scene order of a level: the vehicle (already spawned), the package camera (active), the
// alternative camera (inactive, no target), the choice, the touch controls.
struct Level {
    GameObject* bike = nullptr;
    GameObject* package = nullptr;
    GameObject* original = nullptr;
    RideCameraChoice* choice = nullptr;
    InputControls* controls = nullptr;
    Text* label = nullptr;
    // Last: its scene build fills the members above. The world starts with empty settings, so
    // the setting is written as the scene is built, before anything in it wakes.
    test::World w;

    explicit Level(const char* setting)
        : w([this, setting](Scene& s) {
              if (setting) Settings::SetString(RideCameraChoice::kSetting, setting);
              bike = s.CreateObject("Vehicle");
              bike->SetTag("Player");
              BikeControl* control = bike->AddComponent<BikeControl>();
              control->bikeSetting.cameraSwitchView.push_back(s.CreateObject("View", &bike->transform()));
              package = s.CreateObject("RideCamera");
              package->SetTag("MainCamera");
              package->AddComponent<Camera>();
              package->AddComponent<BikeCamera>()->targets.push_back(bike);
              original = s.CreateObject("RideCameraOriginal");
              original->SetTag("MainCamera");
              original->SetActive(false);
              original->AddComponent<Camera>();
              original->AddComponent<BikeCameraOriginal>();
              label = s.CreateObject("Label")->AddComponent<Text>();
              choice = s.CreateObject("Choice")->AddComponent<RideCameraChoice>();
              choice->packageCamera = package;
              choice->originalCamera = original;
              choice->label = label;
              controls = s.CreateObject("Controls")->AddComponent<InputControls>();
          }) {
        w.Frame();
    }
    BikeCameraOriginal* alternative() const { return original->GetComponent<BikeCameraOriginal>(); }
};

TEST(RideCameraChoiceTest, TheSettingPicksTheCameraThatRides) {
    const struct {
        const char* setting;
        bool original;
    } cases[] = {
        {nullptr, false},             // no setting: the package camera every scene has
        {"BikeCamera", false},        //
        {"BikeCameraOriginal", true}, //
        {"SomethingElse", false},     // a hand-edited value that names no camera
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting ? c.setting : "none");
        Level l(c.setting);
        EXPECT_EQ(l.choice->original, c.original);
        EXPECT_EQ(l.original->activeSelf(), c.original);
        EXPECT_EQ(l.package->activeSelf(), !c.original);
        EXPECT_EQ(GameObject::FindWithTag("MainCamera"), c.original ? l.original : l.package);
        EXPECT_EQ(l.label->text, c.original ? "Camera: Sport" : "Camera: Chase");
        if (c.original) {
            EXPECT_EQ(l.alternative()->target.get(), l.bike) << "pointed at the spawned vehicle";
            EXPECT_EQ(l.alternative()->cameraSwitchView.size(), 1u) << "before it woke";
        }
    }
}

TEST(RideCameraChoiceTest, ToggleSwapsTheCamerasKeepsTheChoiceAndTheCameraChangeFollows) {
    Level l(nullptr);
    l.w.Frames(3);
    l.choice->Toggle();
    l.w.Frame();
    EXPECT_TRUE(l.original->activeSelf());
    EXPECT_FALSE(l.package->activeSelf());
    EXPECT_EQ(Settings::GetString(RideCameraChoice::kSetting), "BikeCameraOriginal");
    // The touch controls' camera change reaches the camera that rides now.
    l.controls->ChangeCamera();
    EXPECT_EQ(l.alternative()->Switch, 1);
    EXPECT_EQ(l.package->GetComponent<BikeCamera>()->Switch, 0);

    l.choice->Toggle();
    EXPECT_TRUE(l.package->activeSelf());
    EXPECT_FALSE(l.original->activeSelf());
    EXPECT_EQ(Settings::GetString(RideCameraChoice::kSetting), "BikeCamera");
}

} // namespace
} // namespace rb
