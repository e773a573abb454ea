#include "ride/BikeHud.h"

#include <charconv>
#include <cstdint>
#include <string_view>

#include "platform/bike/BikeControl.h"
#include "platform/bike/PoliceLights.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace rb::ride {
namespace {

// Frame times do not add up to 2 exactly in floats; a residue far below one frame would refuse a
// reset asked for a whole 2 s after the last.
constexpr float kLockoutResidue = 1e-4f;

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

int ShowSpeedAndGear(const BikeControl& bike, const BikeUIClass& ui) {
    const int gearst = bike.currentGear;
    // The controller's speed figure is never negative, so truncation is a floor here.
    if (Text* speedLabel = ui.speedText.get()) SetNumber(*speedLabel, Mathf::SaturatingToInt(bike.speed));

    Text* gearLabel = ui.GearText.get();
    if (!gearLabel) return gearst;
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
    return gearst;
}

float TachometerAngle(float motorRPM) {
    return Mathf::Clamp(motorRPM / 20.0f - 175.0f, -180.0f, 90.0f);
}

float ShowInstruments(const BikeControl& bike, const BikeUIClass& ui) {
    const float angle = TachometerAngle(bike.motorRPM);
    if (Image* needle = ui.tachometerNeedle.get()) {
        // The touch controls refresh the display in the frame's update and the ride camera again
        // after it, from the same figures: the needle turned once a frame is turned already.
        // (The needle by its slot and generation: an address may come again for another one.)
        static struct {
            uint64_t frame = ~uint64_t{0};
            uint32_t slot = 0, generation = 0;
            float angle = 0;
        } turned;
        if (turned.frame != Time::frameCount || turned.slot != needle->slot() ||
            turned.generation != needle->generation() || turned.angle != angle) {
            needle->transform().SetRotation(Quaternion::Euler(0.0f, 0.0f, -angle));
            turned = {Time::frameCount, needle->slot(), needle->generation(), angle};
        }
    }
    if (Image* bar = ui.barShiftGUI.get()) {
        const Vector3 scale(bike.powerShift / 100.0f, 1.0f, 1.0f);
        if (bar->transform().localScale() != scale) bar->transform().SetLocalScale(scale);
    }
    return angle;
}

void TogglePoliceLights(GameObject* vehicle, int& PLValue) {
    if (!vehicle) return;
    auto* lights = vehicle->GetComponent<PoliceLights>();
    if (!lights) return;
    PLValue = PLValue + 1 > 1 ? 0 : PLValue + 1;
    if (PLValue == 1)
        lights->activeLight = true;
    else if (PLValue == 0)
        lights->activeLight = false;
}

void ResetBike(Rigidbody* body, float lift, float yaw, float& restTime) {
    if (restTime != 0.0f) return;
    if (body) {
        body->AddForce(Vector3::up() * lift, ForceMode::Force);
        body->MoveRotation(Quaternion::Euler(0.0f, yaw, 0.0f));
    }
    restTime = kResetLockout;
}

void CountDownLockout(float& restTime) {
    if (restTime == 0.0f) return;
    restTime = Mathf::MoveTowards(restTime, 0.0f, Time::deltaTime);
    if (restTime < kLockoutResidue) restTime = 0.0f;
}

} // namespace rb::ride
