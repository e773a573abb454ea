#pragma once
// What the course generator knows about a course and a rider needs: the racing line, the speeds
// and the obstacles, left on the course object for the autopilot. It is data only; nothing of the
// game reads it. Distances are metres along the course (every course runs from the origin along
// +z), speeds metres per second.
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;
class TypeRegistry;

enum class StretchKind : uint8_t {
    Road,   // plain road, a ramp or a belt
    Gap,    // no road: fly over it
    Kicker, // a take-off: ride it straight and at least at its speed
    Gate,   // a timed obstacle stands in it: pass when it is clear
    Finish,
};

enum class ObstacleKind : uint8_t {
    Static,   // a box on the road
    Pendulum, // swings across the road
    Bar,      // turns about the course axis
    Block,    // drifts along the road toward the rider
};

// The names route data spells the kinds with (lower case: "road", "pendulum", ...).
const char* KindName(StretchKind kind);
const char* KindName(ObstacleKind kind);

// One stretch of the course, in course order; the stretches join end to start.
struct RouteStretch {
    float z0 = 0, z1 = 0; // where it starts and ends
    float y0 = 0, y1 = 0; // road height at both ends (a ramp climbs or falls between them)
    float x = 0;          // the preferred lane
    float speed = 12;     // the speed to ride it at
    StretchKind kind = StretchKind::Road;
};

// Something to stay clear of. Static ones are a box on the road; moving ones name the object
// that moves and how, so that a rider can tell where it will be.
struct RouteObstacle {
    ObstacleKind kind = ObstacleKind::Static;
    Ref<GameObject> object;   // the moving part's pivot, hub or block; empty for static ones
    float xMin = 0, xMax = 0; // footprint on the road (static), or the road width it can sweep
    float zMin = 0, zMax = 0;
    float yMin = 0, yMax = 0; // height range it occupies over the road (static)
    float length = 0;         // pendulum: pivot to ball centre; bar: half its length
    float radius = 0;         // pendulum: the ball; bar: half its thickness; block: half its width
    float rate = 0;           // bar: degrees per second about +z (sign as Quaternion::AngleAxis)
};

class CourseRoute : public Component {
public:
    std::vector<RouteStretch> stretches;
    std::vector<RouteObstacle> obstacles;
    float roadWidth = 8;
    float finishZ = 0; // where the finish volume begins
};

void RegisterCourseRouteTypes(TypeRegistry& registry);

} // namespace rb
