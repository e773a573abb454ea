/*
 * Describes the course components and their fields to a type registry, under the names used in the
 * code. The reset of Pointer1's class value and the route types come first and are handled on each
 * call; the remaining types are entered once per registry, with "Pointer" as the mark that they
 * are in. HazardContacts precedes the two handlers that name it as their base.
 */
#include "course/CourseTypes.h"

#include "course/BombLamp.h"
#include "course/CoinShine.h"
#include "course/CourseRoute.h"
#include "course/HazardContacts.h"
#include "course/Pointer.h"
#include "course/Pointer1.h"
#include "course/animPlay.h"
#include "course/changeToRccCam.h"
#include "course/coinRoutaion.h"
#include "course/planesAnim.h"
#include "course/slowSpeed.h"
#include "level/Countdown.h"
#include "level/b.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/bike/BikeControl.h"
#include "platform/core/Animator.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "state/RunValues.h"

namespace rb {

void RegisterCourseTypes(TypeRegistry& r) {
    // Pointer1::count is static, so it belongs to no object and is not among the fields below;
    // this hands over the function that puts it back to 0. It stands before the guard, so it runs
    // even when the registry already has the types.
    RegisterRunValueReset(&Pointer1::ResetClassValues);
    // Has its own guard on "CourseRoute", so it does not depend on the one below.
    RegisterCourseRouteTypes(r);
    // One name stands for the whole list: a registry that already has "Pointer" gets nothing from
    // the lines below.
    if (r.Find("Pointer")) return;
    // The shared scene fields are listed once here, and the derived handlers add just their own.
    // The rule table and the finish flag are left out: the first comes from the constructor, the
    // second starts false in each new object.
    reflect::Component<HazardContacts>(r, "HazardContacts")
        .Field("body", &HazardContacts::body)
        .Field("anim", &HazardContacts::anim)
        .Field("cam", &HazardContacts::cam)
        .Field("explosion", &HazardContacts::explosion)
        .Field("gameover", &HazardContacts::gameover)
        .Field("time", &HazardContacts::time)
        .Field("Play_panal", &HazardContacts::Play_panal)
        .Field("source", &HazardContacts::source);
    reflect::Component<Pointer, HazardContacts>(r, "Pointer")
        .Field("gm", &Pointer::gm)
        .Field("winconfetti", &Pointer::winconfetti);
    reflect::Component<Pointer1, HazardContacts>(r, "Pointer1")
        .Field("WaterSplash", &Pointer1::WaterSplash)
        .Field("winconfetti", &Pointer1::winconfetti)
        .Field("gm", &Pointer1::gm);
    // The collision field is the picked-up flag, so run state is registered here beside the
    // references.
    reflect::Component<coinRoutaion>(r, "coinRoutaion")
        .Field("hit_sound", &coinRoutaion::hit_sound)
        .Field("Coin", &coinRoutaion::Coin)
        .Field("sparkle", &coinRoutaion::sparkle)
        .Field("collision", &coinRoutaion::collision);
    reflect::Component<BombLamp>(r, "BombLamp")
        .Field("farPeriod", &BombLamp::farPeriod)
        .Field("nearPeriod", &BombLamp::nearPeriod)
        .Field("farDistance", &BombLamp::farDistance)
        .Field("nearDistance", &BombLamp::nearDistance)
        .Field("lit", &BombLamp::lit)
        .Field("onColor", &BombLamp::onColor)
        .Field("offColor", &BombLamp::offColor)
        .Field("lamp", &BombLamp::lamp)
        .Field("vehicle", &BombLamp::vehicle)
        .Field("phase", &BombLamp::phase);
    reflect::Component<CoinShine>(r, "CoinShine")
        .Field("period", &CoinShine::period)
        .Field("flash", &CoinShine::flash)
        .Field("size", &CoinShine::size)
        .Field("coin", &CoinShine::coin)
        .Field("glint", &CoinShine::glint)
        .Field("clock", &CoinShine::clock);
    // The order of the flags here has no bearing on their priority; animPlay tests isFlip, then
    // isdrag, then speedBreaker.
    reflect::Component<animPlay>(r, "animPlay")
        .Field("Anim", &animPlay::Anim)
        .Field("isdrag", &animPlay::isdrag)
        .Field("isFlip", &animPlay::isFlip)
        .Field("speedBreaker", &animPlay::speedBreaker)
        .Field("MyCamera", &animPlay::MyCamera)
        .Field("gm", &animPlay::gm)
        .Field("bikeScript", &animPlay::bikeScript);
    reflect::Component<planesAnim>(r, "planesAnim").Field("plane_next", &planesAnim::plane_next);
    reflect::Component<changeToRccCam>(r, "changeToRccCam")
        .Field("rccCaaam", &changeToRccCam::rccCaaam)
        .Field("sideCam", &changeToRccCam::sideCam);
    // Without fields, the type is registered for its name alone.
    reflect::Component<slowSpeed>(r, "slowSpeed");
}

} // namespace rb
