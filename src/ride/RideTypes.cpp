#include "platform/bike/BikeControl.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "ride/InputControls.h"

namespace rb {

void RegisterRideTypes(TypeRegistry& r) {
    if (r.Find("InputControls")) return;
    reflect::Struct<BikeUIClass>(r, "BikeUIClass")
        .Field("tachometerNeedle", &BikeUIClass::tachometerNeedle)
        .Field("barShiftGUI", &BikeUIClass::barShiftGUI)
        .Field("speedText", &BikeUIClass::speedText)
        .Field("GearText", &BikeUIClass::GearText);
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
}

} // namespace rb
