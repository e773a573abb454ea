/*
 * Enters the obstacle components in a type registry by string name, along with the fields and
 * operations they expose. A single guarded pass adds them all, with a base type placed before the
 * type derived from it.
 */
#include "obstacles/ObstacleTypes.h"

#include "obstacles/BomdRotate.h"
#include "obstacles/Hammer.h"
#include "obstacles/Move.h"
#include "obstacles/MovingMesh.h"
#include "obstacles/Pendulum.h"
#include "obstacles/Rotate.h"
#include "obstacles/RotateCar.h"
#include "obstacles/RotatingBar.h"
#include "obstacles/Rotation.h"
#include "obstacles/Rotation1.h"
#include "obstacles/Rotation2.h"
#include "obstacles/vPendulum.h"
#include "platform/core/Reflect.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void RegisterObstacleTypes(TypeRegistry& r) {
    // Pendulum is the first type added, so finding it means an earlier call has already filled
    // this registry; new types belong below this line.
    if (r.Find("Pendulum")) return;
    reflect::Component<Pendulum>(r, "Pendulum")
        .Field("angle", &Pendulum::angle)
        .Field("speed", &Pendulum::speed)
        .Field("qStart", &Pendulum::qStart)
        .Field("qEnd", &Pendulum::qEnd)
        .Field("startTime", &Pendulum::startTime)
        .Op("resetTimer", &Pendulum::resetTimer);
    // Names Pendulum as its base and adds no members of its own.
    reflect::Component<vPendulum, Pendulum>(r, "vPendulum");
    reflect::Component<RotatingBar>(r, "RotatingBar")
        .Field("speed", &RotatingBar::speed)
        .Field("x", &RotatingBar::x)
        .Field("y", &RotatingBar::y)
        .Field("z", &RotatingBar::z);
    reflect::Component<Rotate>(r, "Rotate").Field("yAmount", &Rotate::yAmount);
    // This type and the two after it are registered by name alone, with no fields to set.
    reflect::Component<Rotation>(r, "Rotation");
    reflect::Component<Rotation1>(r, "Rotation1");
    reflect::Component<Rotation2>(r, "Rotation2");
    // A value given to this field before Awake is replaced there by the result of the tag search.
    reflect::Component<BomdRotate>(r, "BomdRotate").Field("bomb", &BomdRotate::bomb);
    reflect::Component<Move>(r, "Move");
    reflect::Component<MovingMesh>(r, "MovingMesh")
        .Field("Scroll", &MovingMesh::Scroll)
        .Field("renderer", &MovingMesh::renderer)
        .Field("Offset", &MovingMesh::Offset);
    reflect::Component<RotateCar>(r, "RotateCar").Field("speed", &RotateCar::speed);
    // JerkMovement is listed as an operation under the same name that Hammer::Awake passes to
    // Invoke.
    reflect::Component<Hammer>(r, "Hammer")
        .Field("CubeTrans3", &Hammer::CubeTrans3)
        .Field("speed", &Hammer::speed)
        .Field("timeMultiplier", &Hammer::timeMultiplier)
        .Field("timeDelay", &Hammer::timeDelay)
        .Field("x", &Hammer::x)
        .Field("y", &Hammer::y)
        .Field("z", &Hammer::z)
        .Op("JerkMovement", &Hammer::JerkMovement);
}

} // namespace rb
