#include "course/CourseTypes.h"

#include "course/CourseRoute.h"
#include "course/HazardContacts.h"
#include "course/Pointer.h"
#include "course/Pointer1.h"
#include "course/coinRoutaion.h"
#include "level/Countdown.h"
#include "platform/audio/AudioSource.h"
#include "platform/bike/BikeAnimation.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/Reflect.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "state/RunValues.h"

namespace rb {

void RegisterCourseTypes(TypeRegistry& r) {
    RegisterRunValueReset(&Pointer1::ResetClassValues);
    RegisterCourseRouteTypes(r);
    if (r.Find("Pointer")) return;
    reflect::Component<HazardContacts>(r, "HazardContacts")
        .Field("body", &HazardContacts::body)
        .Field("anim", &HazardContacts::anim)
        .Field("cam", &HazardContacts::cam)
        .Field("explosion", &HazardContacts::explosion)
        .Field("gameover", &HazardContacts::gameover)
        .Field("time", &HazardContacts::time)
        .Field("Play_panal", &HazardContacts::Play_panal)
        .Field("source", &HazardContacts::source);
    reflect::Component<Pointer, HazardContacts>(r, "Pointer").Field("gm", &Pointer::gm);
    reflect::Component<Pointer1, HazardContacts>(r, "Pointer1")
        .Field("WaterSplash", &Pointer1::WaterSplash)
        .Field("winconfetti", &Pointer1::winconfetti)
        .Field("gm", &Pointer1::gm);
    reflect::Component<coinRoutaion>(r, "coinRoutaion")
        .Field("hit_sound", &coinRoutaion::hit_sound)
        .Field("Coin", &coinRoutaion::Coin)
        .Field("collision", &coinRoutaion::collision);
}

} // namespace rb
