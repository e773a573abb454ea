/*
 * Describes the ride components and their shared HUD record to the type registry, pairing each
 * listed field and operation with a string name. One call covers the HUD record first, then the
 * touch controls, the ride camera and the camera chooser. The names are plain strings that the
 * compiler doesn't check against the members, so renaming a member leaves its registered name as
 * it was.
 */
#include "platform/bike/BikeControl.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "ride/BikeCameraOriginal.h"
#include "ride/InputControls.h"
#include "ride/RideCameraChoice.h"

namespace rb {

void RegisterRideTypes(TypeRegistry& r) {
    // One name stands for the whole set: InputControls is registered in the same pass as the
    // others, so finding it means a repeat call has nothing to add.
    if (r.Find("InputControls")) return;
    // Both InputControls and BikeCameraOriginal hold a BikeUI field of this type.
    reflect::Struct<BikeUIClass>(r, "BikeUIClass")
        .Field("tachometerNeedle", &BikeUIClass::tachometerNeedle)
        .Field("barShiftGUI", &BikeUIClass::barShiftGUI)
        .Field("speedText", &BikeUIClass::speedText)
        .Field("GearText", &BikeUIClass::GearText);
    // Awake overwrites target, bikeScript, myRigidbody and the three button flags, so values set
    // in them earlier don't last; restTime, PLValue and gearst are left alone there.
    reflect::Component<InputControls>(r, "InputControls")
        .Field("target", &InputControls::target)
        .Field("bikeScript", &InputControls::bikeScript)
        .Field("myRigidbody", &InputControls::myRigidbody)
        .Field("accelPress", &InputControls::accelPress)
        .Field("rightSteer", &InputControls::rightSteer)
        .Field("leftSteer", &InputControls::leftSteer)
        .Field("BikeUI", &InputControls::BikeUI)
        .Field("gearst", &InputControls::gearst)
        .Field("restTime", &InputControls::restTime)
        .Field("PLValue", &InputControls::PLValue)
        .Op("BikeAccelForward", &InputControls::BikeAccelForward)
        .Op("BikeAccelFwdStop", &InputControls::BikeAccelFwdStop)
        .Op("BikeAccelBackward", &InputControls::BikeAccelBackward)
        .Op("BikeAccelBackStop", &InputControls::BikeAccelBackStop)
        .Op("BikeSteerLeft", &InputControls::BikeSteerLeft)
        .Op("BikeSteerRight", &InputControls::BikeSteerRight)
        .Op("BikeSteerStop", &InputControls::BikeSteerStop)
        .Op("BikeHandBrake", &InputControls::BikeHandBrake)
        .Op("BikeNosPress", &InputControls::BikeNosPress)
        .Op("BikeNosRelease", &InputControls::BikeNosRelease)
        .Op("ChangeCamera", &InputControls::ChangeCamera)
        .Op("PoliceLightSwitch", &InputControls::PoliceLightSwitch)
        .Op("RestBike", &InputControls::RestBike)
        .Op("UpdateControl", &InputControls::UpdateControl)
        .Op("ShowBikeUI", &InputControls::ShowBikeUI);
    using BCO = BikeCameraOriginal;
    // CameraSwitch must keep this spelling: InputControls::ChangeCamera sends that very string to
    // the camera object. Awake replaces cameraSwitchView and BikerMan only when the target has a
    // BikeControl; otherwise the values already in them stay. The private camera_ and clearance_
    // are working state and aren't registered.
    reflect::Component<BCO>(r, "BikeCameraOriginal")
        .Field("target", &BCO::target)
        .Field("BikerMan", &BCO::BikerMan)
        .Field("smooth", &BCO::smooth)
        .Field("distance", &BCO::distance)
        .Field("height", &BCO::height)
        .Field("Angle", &BCO::Angle)
        .Field("cameraSwitchView", &BCO::cameraSwitchView)
        .Field("BikeUI", &BCO::BikeUI)
        .Field("lineOfSightMask", &BCO::lineOfSightMask)
        .Field("water", &BCO::water)
        .Field("yVelocity", &BCO::yVelocity)
        .Field("Switch", &BCO::Switch)
        .Field("gearst", &BCO::gearst)
        .Field("thisAngle", &BCO::thisAngle)
        .Field("restTime", &BCO::restTime)
        .Field("myRigidbody", &BCO::myRigidbody)
        .Field("bikeScript", &BCO::bikeScript)
        .Field("PLValue", &BCO::PLValue)
        .Op("BikeAccelForward", &BCO::BikeAccelForward)
        .Op("BikeAccelBack", &BCO::BikeAccelBack)
        .Op("BikeSteer", &BCO::BikeSteer)
        .Op("BikeHandBrake", &BCO::BikeHandBrake)
        .Op("BikeShift", &BCO::BikeShift)
        .Op("CameraSwitch", &BCO::CameraSwitch)
        .Op("PoliceLightSwitch", &BCO::PoliceLightSwitch)
        .Op("RestBike", &BCO::RestBike)
        .Op("ShowBikeUI", &BCO::ShowBikeUI);
    // Awake recomputes original from the stored setting, so a value set beforehand has no effect.
    reflect::Component<RideCameraChoice>(r, "RideCameraChoice")
        .Field("packageCamera", &RideCameraChoice::packageCamera)
        .Field("originalCamera", &RideCameraChoice::originalCamera)
        .Field("label", &RideCameraChoice::label)
        .Field("original", &RideCameraChoice::original)
        .Op("Toggle", &RideCameraChoice::Toggle);
}

} // namespace rb
