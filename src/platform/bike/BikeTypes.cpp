/*
 * Enters the bike's settings, controller, sound, animation, camera and light types in a type
 * registry, so that their members can be reached by name. Each type is one chain that pairs a
 * string with a member pointer: Field for data, Op for a method. The control mode enum and the
 * settings struct go in ahead of BikeControl, which has a field of each. Nothing is read from or
 * written to a live component here; the only thing changed is the registry passed in.
 */
#include "platform/bike/BikeTypes.h"

#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/EngineSound.h"
#include "platform/bike/PoliceLights.h"
#include "platform/core/Reflect.h"

namespace rb {

void RegisterBikeTypes(TypeRegistry& r) {
    // BikeControl's name stands for the whole set: once it is found, a repeat call returns before
    // adding anything. A type added to this function is therefore covered by the same check, but
    // would be skipped in a registry that already has BikeControl.
    if (r.Find("BikeControl")) return;
    reflect::Enum<BikeControlMode>(
        r, "BikeControlMode", {{"Touch", BikeControlMode::Touch}, {"Keyboard", BikeControlMode::Keyboard}});
    // Each name is bound through its member pointer, so the order of the chain need not follow the
    // struct; fork stands before rearWheel here and after it in the declaration. Values pass in
    // the member's own unit with no conversion: maxSpeed is in the speed figure (110 is about 40.7
    // m/s), maxSuspensionTravelCm in centimetres. The strings are separate from the C++ names, so
    // renaming a member leaves its registered name unchanged until the string is edited too.
    reflect::Struct<BikeSetting>(r, "BikeSetting")
        .Field("automaticGear", &BikeSetting::automaticGear)
        .Field("bikerMan", &BikeSetting::bikerMan)
        .Field("cameraSwitchView", &BikeSetting::cameraSwitchView)
        .Field("frontWheel", &BikeSetting::frontWheel)
        .Field("fork", &BikeSetting::fork)
        .Field("rearWheel", &BikeSetting::rearWheel)
        .Field("maxSpeed", &BikeSetting::maxSpeed)
        .Field("acceleration", &BikeSetting::acceleration)
        .Field("boostAcceleration", &BikeSetting::boostAcceleration)
        .Field("boostSpeed", &BikeSetting::boostSpeed)
        .Field("boostDrain", &BikeSetting::boostDrain)
        .Field("boostRefill", &BikeSetting::boostRefill)
        .Field("brakeDeceleration", &BikeSetting::brakeDeceleration)
        .Field("handBrakeDeceleration", &BikeSetting::handBrakeDeceleration)
        .Field("reverseSpeed", &BikeSetting::reverseSpeed)
        .Field("maxSteerAngle", &BikeSetting::maxSteerAngle)
        .Field("highSpeedSteerAngle", &BikeSetting::highSpeedSteerAngle)
        .Field("steerSpeed", &BikeSetting::steerSpeed)
        .Field("maxLeanAngle", &BikeSetting::maxLeanAngle)
        .Field("gears", &BikeSetting::gears)
        .Field("idleRPM", &BikeSetting::idleRPM)
        .Field("maxRPM", &BikeSetting::maxRPM)
        .Field("wheelBase", &BikeSetting::wheelBase)
        .Field("wheelRadius", &BikeSetting::wheelRadius)
        .Field("mountHeight", &BikeSetting::mountHeight)
        .Field("suspensionLength", &BikeSetting::suspensionLength)
        .Field("suspensionStiffness", &BikeSetting::suspensionStiffness)
        .Field("suspensionCompression", &BikeSetting::suspensionCompression)
        .Field("suspensionDamping", &BikeSetting::suspensionDamping)
        .Field("maxSuspensionTravelCm", &BikeSetting::maxSuspensionTravelCm)
        .Field("maxSuspensionForce", &BikeSetting::maxSuspensionForce)
        .Field("tyreGrip", &BikeSetting::tyreGrip)
        .Field("rollingResistance", &BikeSetting::rollingResistance)
        .Field("reverseAcceleration", &BikeSetting::reverseAcceleration)
        .Field("groundLeanStiffness", &BikeSetting::groundLeanStiffness)
        .Field("groundLeanDamping", &BikeSetting::groundLeanDamping)
        .Field("airRollStiffness", &BikeSetting::airRollStiffness)
        .Field("airRollDamping", &BikeSetting::airRollDamping)
        .Field("airPitchStiffness", &BikeSetting::airPitchStiffness)
        .Field("airPitchDamping", &BikeSetting::airPitchDamping)
        .Field("airPitchMinSpeed", &BikeSetting::airPitchMinSpeed);
    // Inputs and state are registered alike, so nothing in this list marks speed or motorRPM as
    // results that the controller works out itself. The steering as it stands, the wheel count and
    // the boosting flag are private and have no entry; steerAmount is only the target that the
    // steering follows. bikeSetting nests the struct registered above as a single field.
    reflect::Component<BikeControl>(r, "BikeControl")
        .Field("controlMode", &BikeControl::controlMode)
        .Field("controlActive", &BikeControl::controlActive)
        .Field("accelFwd", &BikeControl::accelFwd)
        .Field("accelBack", &BikeControl::accelBack)
        .Field("steerAmount", &BikeControl::steerAmount)
        .Field("brake", &BikeControl::brake)
        .Field("shift", &BikeControl::shift)
        .Field("speed", &BikeControl::speed)
        .Field("currentGear", &BikeControl::currentGear)
        .Field("NeutralGear", &BikeControl::NeutralGear)
        .Field("motorRPM", &BikeControl::motorRPM)
        .Field("powerShift", &BikeControl::powerShift)
        .Field("crash", &BikeControl::crash)
        .Field("bikeSetting", &BikeControl::bikeSetting);
    reflect::Component<EngineSound>(r, "EngineSound")
        .Field("engine", &EngineSound::engine)
        .Field("skid", &EngineSound::skid)
        .Field("landing", &EngineSound::landing)
        .Field("idlePitch", &EngineSound::idlePitch)
        .Field("maxPitch", &EngineSound::maxPitch)
        .Field("idleVolume", &EngineSound::idleVolume)
        .Field("fullVolume", &EngineSound::fullVolume)
        .Field("skidSpeed", &EngineSound::skidSpeed)
        .Field("minFlight", &EngineSound::minFlight);
    // Besides its data this type registers two methods with Op. Their strings repeat the method
    // names exactly, nechayGhir included, and anything that looks them up by name depends on that
    // spelling.
    reflect::Component<BikeAnimation>(r, "BikeAnimation")
        .Field("riderMass", &BikeAnimation::riderMass)
        .Field("throwSpeed", &BikeAnimation::throwSpeed)
        .Field("leanWithSteer", &BikeAnimation::leanWithSteer)
        .Field("tuckUnderBoost", &BikeAnimation::tuckUnderBoost)
        .Field("nitroFlame", &BikeAnimation::nitroFlame)
        .Field("dust", &BikeAnimation::dust)
        .Field("dustSpeed", &BikeAnimation::dustSpeed)
        .Op("nechayGhir", &BikeAnimation::nechayGhir)
        .Op("RestoreRider", &BikeAnimation::RestoreRider);
    // The capitals in Switch and Angle match the members and are part of the registered names. The
    // field Switch and the operation CameraSwitch are two separate entries.
    reflect::Component<BikeCamera>(r, "BikeCamera")
        .Field("a", &BikeCamera::a)
        .Field("b", &BikeCamera::b)
        .Field("targets", &BikeCamera::targets)
        .Field("riders", &BikeCamera::riders)
        .Field("Switch", &BikeCamera::Switch)
        .Field("distance", &BikeCamera::distance)
        .Field("height", &BikeCamera::height)
        .Field("Angle", &BikeCamera::Angle)
        .Field("smooth", &BikeCamera::smooth)
        .Op("CameraSwitch", &BikeCamera::CameraSwitch);
    reflect::Component<PoliceLights>(r, "PoliceLights")
        .Field("activeLight", &PoliceLights::activeLight)
        .Field("lights", &PoliceLights::lights)
        .Field("siren", &PoliceLights::siren)
        .Field("flashInterval", &PoliceLights::flashInterval);
}

} // namespace rb
