/*
 * Holds the spelling of the route's two enums and describes the route's data types to a registry.
 * The two tables are the single source of the names: the KindName overloads search them and the
 * enum registration reads the same rows, so both agree on a spelling.
 */
#include "course/CourseRoute.h"

#include "platform/core/Reflect.h"

namespace rb {
namespace {

constexpr std::pair<const char*, StretchKind> kStretchKinds[] = {
    {"road", StretchKind::Road}, {"gap", StretchKind::Gap},       {"kicker", StretchKind::Kicker},
    {"gate", StretchKind::Gate}, {"finish", StretchKind::Finish},
};
constexpr std::pair<const char*, ObstacleKind> kObstacleKinds[] = {
    {"static", ObstacleKind::Static},
    {"pendulum", ObstacleKind::Pendulum},
    {"bar", ObstacleKind::Bar},
    {"block", ObstacleKind::Block},
};

// Linear search in table order, with the row count deduced from the array. Gate in kStretchKinds
// passes "road", "gap" and "kicker" and returns "gate". A value without a row yields "?", not
// null, so a new enumerator needs a row here too.
template <class E, std::size_t N>
const char* NameIn(const std::pair<const char*, E> (&table)[N], E kind) {
    for (const auto& [name, k] : table)
        if (k == kind) return name;
    return "?";
}

} // namespace

const char* KindName(StretchKind kind) {
    return NameIn(kStretchKinds, kind);
}

const char* KindName(ObstacleKind kind) {
    return NameIn(kObstacleKinds, kind);
}

void RegisterCourseRouteTypes(TypeRegistry& r) {
    if (r.Find("CourseRoute")) return;
    // Parts go in before wholes: the enums, then the structs with a kind field, then the component
    // whose vectors hold those structs.
    reflect::Enum(r, "StretchKind", kStretchKinds);
    reflect::Enum(r, "ObstacleKind", kObstacleKinds);
    reflect::Struct<RouteStretch>(r, "RouteStretch")
        .Field("z0", &RouteStretch::z0)
        .Field("z1", &RouteStretch::z1)
        .Field("y0", &RouteStretch::y0)
        .Field("y1", &RouteStretch::y1)
        .Field("x", &RouteStretch::x)
        .Field("speed", &RouteStretch::speed)
        .Field("kind", &RouteStretch::kind);
    reflect::Struct<RouteObstacle>(r, "RouteObstacle")
        .Field("kind", &RouteObstacle::kind)
        .Field("object", &RouteObstacle::object)
        .Field("xMin", &RouteObstacle::xMin)
        .Field("xMax", &RouteObstacle::xMax)
        .Field("zMin", &RouteObstacle::zMin)
        .Field("zMax", &RouteObstacle::zMax)
        .Field("yMin", &RouteObstacle::yMin)
        .Field("yMax", &RouteObstacle::yMax)
        .Field("length", &RouteObstacle::length)
        .Field("radius", &RouteObstacle::radius)
        .Field("rate", &RouteObstacle::rate);
    // Registered last, under the name the guard above looks for.
    reflect::Component<CourseRoute>(r, "CourseRoute")
        .Field("stretches", &CourseRoute::stretches)
        .Field("obstacles", &CourseRoute::obstacles)
        .Field("roadWidth", &CourseRoute::roadWidth)
        .Field("finishZ", &CourseRoute::finishZ);
}

} // namespace rb
