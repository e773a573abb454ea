#include "app/autopilot/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "course/CourseRoute.h"
#include "obstacles/Pendulum.h"
#include "platform/bike/BikeControl.h"
#include "platform/bike/BikeDrive.h"
#include "platform/core/GameObject.h"
#include "platform/core/Runtime.h"
#include "platform/core/Time.h"
#include "platform/physics/Rigidbody.h"
#include "ride/InputControls.h"

namespace rb {
namespace {

constexpr float kHalfWidth = 0.3f;  // the bike seen from ahead, metres
constexpr float kHalfLength = 0.9f; // the bike from its origin to either end, metres
constexpr float kRiderTop = 1.9f;   // top of the rider above the road, metres
constexpr float kClearance = 0.6f;  // metres kept between the bike's side and a hazard
constexpr float kInf = 1e9f;

constexpr float kBrake = 6.0f;        // m/s² the brake button gives, roughly
constexpr float kComfortBrake = 3.5f; // m/s² planned for slowing to a slower stretch
constexpr float kSettle = 0.8f;       // seconds after a landing before the brake may act

constexpr float kGateRunUp = 50.0f; // metres before a gate ridden in one lane
constexpr float kHubBerth = 2.0f;   // metres a lane keeps from a turning bar's hub
constexpr float kGateSpeed = 9.0f;  // m/s at which gates are approached
constexpr float kGateBrake = 2.0f;  // m/s² planned for slowing to a gate (the brake acts in bursts)
constexpr float kDecision = 20.0f;  // metres before a gate where going on or stopping is decided
constexpr float kHoldGap = 6.0f;    // metres short of a gate's plane the bike waits at
constexpr float kPatience = 5.0f;   // seconds of waiting at a gate before a start may be less sure

constexpr float kBlockSpeed = 5.0f; // m/s: how fast the drifting blocks move along their own forward
constexpr float kStick = 0.03f;     // plan cost per metre off the last plan's line, per step

// The lane plan works on rows of kRowLanes costs (the lanes, then spare ones that never win), so
// that a row is a whole number of vector registers; a row of the previous step is read with one
// lane of infinite cost on either side.
constexpr std::size_t kRowLanes = 16;
constexpr float kNever = std::numeric_limits<float>::infinity();
using LaneRow = std::array<float, kRowLanes>;
using PaddedRow = std::array<float, kRowLanes + 2>;

// A lane's own cost at a step: closed, off the stretch's preferred line, under turning bars.
void OwnCosts(const float* __restrict closed, const float* __restrict laneX, float preferred,
              const float* __restrict gateCost, float* __restrict own) {
    for (std::size_t k = 0; k < kRowLanes; ++k)
        own[k] = (closed[k] + 0.1f * std::fabs(laneX[k] - preferred)) + gateCost[k];
}

// One step of the lane plan: each lane's cheapest way in, from the same lane or (at `change`) a
// neighbour; the first of equals wins, left before straight before right. Selects, not branches:
// which neighbour wins changes from lane to lane.
void StepLanes(const float* __restrict prev, const float* __restrict own, float change,
               float* __restrict here, int32_t* __restrict from) {
    for (std::size_t k = 0; k < kRowLanes; ++k) {
        const float left = prev[k] + change, straight = prev[k + 1], right = prev[k + 2] + change;
        const auto lane = static_cast<int32_t>(k);
        float best = kInf;
        int32_t bestFrom = lane;
        bestFrom = left < best ? lane - 1 : bestFrom;
        best = left < best ? left : best;
        bestFrom = straight < best ? lane : bestFrom;
        best = straight < best ? straight : best;
        bestFrom = right < best ? lane + 1 : bestFrom;
        best = right < best ? right : best;
        here[k] = best + own[k];
        from[k] = bestFrom;
    }
}

} // namespace

Autopilot::Autopilot(InputControls& controls) : controls_(&controls) {}

const CourseRoute* Autopilot::route() const {
    return route_.get();
}

bool Autopilot::FindRoute() {
    if (route_ && route_->gameObject().activeInHierarchy()) return true;
    route_ = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (route_ || !o.activeInHierarchy()) return;
        if (auto* r = o.GetComponent<CourseRoute>()) route_ = r;
    });
    if (route_) Learn();
    return static_cast<bool>(route_);
}

int Autopilot::StretchAt(float z) const {
    const auto& s = route_->stretches;
    if (s.empty()) return -1;
    // Courses hold a few dozen stretches; a walk is cheaper than anything cleverer.
    for (std::size_t i = 0; i < s.size(); ++i)
        if (z < s[i].z1) return static_cast<int>(i);
    return static_cast<int>(s.size()) - 1;
}

float Autopilot::DriveAcceleration(float v) const {
    const BikeControl* bike = bike_.get();
    return bike ? DriveAcceleration(bike->bikeSetting, drive::TopSpeed(bike->bikeSetting), v) : 0.0f;
}

float Autopilot::DriveAcceleration(const BikeSetting& s, float topSpeed, float v) const {
    return drive::EnginePull(s, drive::RisingGear(s, v), v, topSpeed) * accelScale_;
}

void Autopilot::Learn() {
    // What the route says, in the form the planner reads many times a frame.
    const auto& stretches = route_->stretches;
    stretchInfo_.assign(stretches.size(), {});
    float nextKicker = kInf;
    for (std::size_t i = stretches.size(); i-- > 0;) {
        const RouteStretch& s = stretches[i];
        StretchInfo& n = stretchInfo_[i];
        n.kicker = s.kind == StretchKind::Kicker;
        n.gap = s.kind == StretchKind::Gap;
        n.ramp = s.y0 != s.y1;
        n.nextKicker = nextKicker; // the start of the first take-off after this stretch
        if (n.kicker) nextKicker = s.z0;
    }
    for (std::size_t i = 1; i < stretches.size(); ++i)
        stretchInfo_[i].afterFlight = stretchInfo_[i - 1].gap || stretchInfo_[i - 1].ramp;
    const auto& obstacles = route_->obstacles;
    barLanes_.assign(obstacles.size(), {});
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const RouteObstacle& o = obstacles[i];
        if (o.kind != ObstacleKind::Bar) continue;
        // Passed by timing, but far from the hub the bar crosses a lane's height briefly: the
        // lane's share of the turn it is in the way, as a cost. Near the hub it is in the way
        // nearly all the turn: no lane there. Neither depends on where the bike is.
        const float hubX = (o.xMin + o.xMax) / 2;
        for (std::size_t lane = 0; lane < kLanes; ++lane) {
            const float d = std::max(0.3f, std::fabs(LaneX(static_cast<int>(lane)) - hubX));
            barLanes_[i].cost[lane] = 1.3f * std::atan(1.5f / d);
            if (d < kHubBerth)
                barLanes_[i].nearHub = static_cast<uint16_t>(barLanes_[i].nearHub | (1u << lane));
        }
    }
    havePlan_ = false;
}

bool Autopilot::PlanStale(float z, float x, float speed) const {
    if (!havePlan_) return true;
    const double age = Time::time - planTime_;
    const float moved = z - planZ_;
    return age >= kReplanEvery || age < 0 || moved >= kStepLength || moved < -0.5f ||
           std::fabs(speed - planSpeed_) > 1.0f || std::fabs(x - PlannedX(z)) > 0.3f;
}

void Autopilot::PlanLanes(float z, float x, float speed) {
    // The plan this one follows on from: where the two overlap, a lane off the old line costs a
    // little, so that two ways round something that cost nearly the same are not taken in turn.
    const bool follows = havePlan_;
    const float oldZ = planZ_;
    const std::array<float, kSteps + 1> oldX = planX_;
    planZ_ = z;
    planSpeed_ = speed;
    planTime_ = Time::time;
    havePlan_ = true;
    const auto& stretches = route_->stretches;
    const auto& obstacles = route_->obstacles;
    // Step i's costs in cost[i][1 .. kLanes], between lanes that are never taken.
    static thread_local std::array<PaddedRow, kSteps + 1> cost;
    static thread_local std::array<std::array<int32_t, kRowLanes>, kSteps + 1> from;
    static constexpr LaneRow kLaneXs = [] {
        LaneRow xs{};
        for (int k = 0; k < kLanes; ++k)
            xs[static_cast<std::size_t>(k)] = LaneX(k);
        return xs;
    }();
    const float v = std::max(speed, 4.0f);
    const float horizon = z + kStepLength * static_cast<float>(kSteps);

    // The obstacles that can matter over the horizon, read once: where each block is and where it
    // is heading.
    struct Near {
        const RouteObstacle* o;
        ObstacleKind kind;
        Vector3 at;                    // blocks: now
        float vz;                      // blocks: m/s along z
        const BarLanes* bar = nullptr; // bars: what each lane costs
        uint16_t lanes = 0;            // the lanes it closes where it is in the way (bit k: lane k)
    };
    // Lanes that come within the bike's half width and clearance of [x0, x1].
    auto lanesMeeting = [](float x0, float x1) {
        uint16_t m = 0;
        for (int k = 0; k < kLanes; ++k) {
            const float lx = LaneX(k);
            if (lx + kHalfWidth + kClearance > x0 && lx - kHalfWidth - kClearance < x1)
                m = static_cast<uint16_t>(m | (1u << k));
        }
        return m;
    };
    static thread_local std::vector<Near> nears;
    nears.clear();
    static thread_local std::vector<std::pair<float, float>> gates;
    gates.clear();
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const RouteObstacle& o = obstacles[i];
        const ObstacleKind kind = o.kind;
        if (kind == ObstacleKind::Block) {
            GameObject* b = o.object.get();
            if (!b || !b->activeInHierarchy()) continue;
            const Transform& t = b->transform();
            const Vector3 at = t.position();
            nears.push_back({&o, kind, at, t.forward().z * kBlockSpeed, nullptr,
                             lanesMeeting(at.x - o.radius, at.x + o.radius)});
            continue;
        }
        if (o.zMax + kHalfLength + 3.0f < z || o.zMin - kGateRunUp - v > horizon) continue;
        if (kind == ObstacleKind::Pendulum || kind == ObstacleKind::Bar)
            gates.push_back({o.zMin - kGateRunUp, o.zMax + 2.0f});
        if (kind != ObstacleKind::Pendulum)
            nears.push_back(
                {&o,
                 kind,
                 {},
                 0,
                 kind == ObstacleKind::Bar ? &barLanes_[i] : nullptr,
                 kind == ObstacleKind::Bar ? barLanes_[i].nearHub : lanesMeeting(o.xMin, o.xMax)});
    }

    int si = StretchAt(z);
    for (int i = 0; i <= kSteps; ++i) {
        const float zi = z + kStepLength * static_cast<float>(i);
        const float ti = (zi - z) / v;
        while (si >= 0 && si + 1 < static_cast<int>(stretches.size()) &&
               zi >= stretches[static_cast<std::size_t>(si)].z1)
            ++si;
        const RouteStretch* st = si >= 0 ? &stretches[static_cast<std::size_t>(si)] : nullptr;
        const StretchInfo* info = si >= 0 ? &stretchInfo_[static_cast<std::size_t>(si)] : nullptr;
        const float pref = st ? st->x : 0.0f;
        const float roadY = st ? st->y0 : 0.0f;
        // Straight over take-offs, gaps and ramps (a ramp's top throws the bike up too), for a
        // calm run-up before a take-off (a bike that leaves turning keeps turning in the air), for
        // a few metres of landing, and before a gate (the brake may be needed there, and it only
        // acts on a straight wheel).
        bool locked = false, gateZone = false;
        if (st) {
            locked = info->kicker || info->gap || info->ramp || (info->afterFlight && zi < st->z0 + 8.0f) ||
                     info->nextKicker <= zi + std::max(10.0f, 1.5f * v);
            for (const auto& [g0, g1] : gates)
                if (zi > g0 && zi < g1) locked = gateZone = true;
        }
        uint32_t blocked = 0; // bit k: lane k is closed here
        LaneRow gateCost{};
        for (const Near& n : nears) {
            const RouteObstacle& o = *n.o;
            float z0 = o.zMin, z1 = o.zMax;
            if (n.kind == ObstacleKind::Block) {
                const float zc = n.at.z + n.vz * ti;
                const float slack = 1.5f + std::fabs(n.vz) * 0.25f * ti;
                z0 = zc - o.length - slack;
                z1 = zc + o.length + slack;
                // Where the bike may wait at a gate, a block still to come down the lane will get
                // there whenever that is: the lane is closed for the whole stretch.
                if (gateZone && n.vz < 0 && n.at.z > zi - 5.0f) {
                    z0 = zi - 1000.0f;
                    z1 = zi + 1000.0f;
                }
            } else if (n.kind == ObstacleKind::Bar) {
                if (zi < o.zMin - 40.0f || zi > o.zMax + 3.0f) continue;
                const BarLanes& bar = *n.bar;
                for (std::size_t k = 0; k < kLanes; ++k)
                    gateCost[k] += bar.cost[k];
                if (zi > o.zMin - kGateRunUp) blocked |= n.lanes;
                continue;
            }
            if (o.yMin > roadY + kRiderTop + 0.3f) continue;
            // Clear of it in good time: the bike needs over half a second to settle in a lane.
            if (zi < z0 - kHalfLength - 1.5f - 1.0f * v || zi > z1 + kHalfLength + 1.5f) continue;
            blocked |= n.lanes;
        }
        // Where the bike is (and the next step) it is already: no cost can move it.
        if (i < 2) blocked = 0;
        LaneRow closed{};
        for (std::size_t k = 0; blocked != 0 && k < kLanes; ++k)
            closed[k] = ((blocked >> k) & 1u) != 0 ? 1e6f : 0.0f;
        LaneRow own;
        OwnCosts(closed.data(), kLaneXs.data(), pref, gateCost.data(), own.data());
        if (follows && i >= 2 && zi >= oldZ && zi <= oldZ + kStepLength * static_cast<float>(kSteps)) {
            const float line = LineAt(oldX, oldZ, zi);
            for (std::size_t k = 0; k < kRowLanes; ++k)
                own[k] += kStick * std::fabs(kLaneXs[k] - line);
        }
        PaddedRow& here = cost[static_cast<std::size_t>(i)];
        if (i == 0) {
            here.fill(kNever);
            for (std::size_t k = 0; k < kLanes; ++k) {
                const float off = std::fabs(kLaneXs[k] - x);
                here[k + 1] = own[k] + (off <= kLaneStep * 0.75f ? off : 1e7f);
            }
            continue;
        }
        StepLanes(cost[static_cast<std::size_t>(i - 1)].data(), own.data(), locked ? kNever : 0.6f,
                  here.data() + 1, from[static_cast<std::size_t>(i)].data());
        here[0] = kNever;
        std::fill(here.begin() + 1 + kLanes, here.end(), kNever);
    }
    int k = 0;
    for (int j = 1; j < kLanes; ++j)
        if (cost[kSteps][static_cast<std::size_t>(j) + 1] < cost[kSteps][static_cast<std::size_t>(k) + 1])
            k = j;
    for (int i = kSteps; i >= 0; --i) {
        planX_[static_cast<std::size_t>(i)] = LaneX(k);
        k = from[static_cast<std::size_t>(i)][static_cast<std::size_t>(k)];
    }
    planX_[0] = std::clamp(x, -3.2f, 3.2f);
}

float Autopilot::LineAt(const std::array<float, kSteps + 1>& plan, float planZ, float z) {
    const float u = (z - planZ) / kStepLength;
    if (u <= 0) return plan[0];
    if (u >= kSteps) return plan[kSteps];
    const int i = static_cast<int>(u);
    const float f = u - static_cast<float>(i);
    return plan[static_cast<std::size_t>(i)] * (1 - f) + plan[static_cast<std::size_t>(i + 1)] * f;
}

float Autopilot::PlannedX(float z) const {
    return LineAt(planX_, planZ_, z);
}

float Autopilot::TargetSpeed(float zFront, float speed) {
    const auto& s = route_->stretches;
    const int here = StretchAt(zFront);
    if (here < 0) return 0;
    const RouteStretch& cur = s[static_cast<std::size_t>(here)];
    float target = cur.speed;
    const StretchInfo& curInfo = stretchInfo_[static_cast<std::size_t>(here)];
    if (curInfo.kicker || curInfo.gap) return std::max(target, speed);
    // Slow in time for slower stretches, up to the next take-off; then be at its speed on it.
    for (std::size_t j = static_cast<std::size_t>(here) + 1; j < s.size(); ++j) {
        const RouteStretch& n = s[j];
        const float d = std::max(0.0f, n.z0 - zFront);
        if (d > 120) break;
        if (stretchInfo_[j].kicker) {
            const float a = 0.55f * DriveAcceleration(std::max(speed, n.speed * 0.7f));
            const float need = std::sqrt(std::max(0.0f, n.speed * n.speed - 2 * a * d));
            target = std::max(target, need);
            break;
        }
        if (stretchInfo_[j].gap) continue;
        if (n.speed < target) target = std::min(target, std::sqrt(n.speed * n.speed + 2 * kComfortBrake * d));
    }
    return target;
}

Vector3 Autopilot::PendulumBall(const RouteObstacle& o, float tau) {
    GameObject* g = o.object.get();
    if (!g) return {};
    auto* p = g->GetComponent<Pendulum>();
    if (!p) return g->transform().position();
    // The pendulum's own pose function, so that the prediction follows it exactly.
    const float f = Pendulum::SwingFactor(p->startTime + tau, p->speed);
    return g->transform().position() + Pendulum::Swing(p->qStart, p->qEnd, f) * Vector3(0, -o.length, 0);
}

Vector3 Autopilot::BarDirection(const RouteObstacle& o, float tau) {
    GameObject* g = o.object.get();
    if (!g) return Vector3::right();
    const Vector3 now = g->transform().rotation() * Vector3::right();
    return Quaternion::AngleAxis(o.rate * tau, Vector3::forward()) * now;
}

Vector3 Autopilot::BlockCentre(const RouteObstacle& o, float tau) {
    GameObject* g = o.object.get();
    if (!g) return {};
    const Transform& t = g->transform();
    return t.position() + t.forward() * (kBlockSpeed * tau);
}

bool Autopilot::CrossingClear(const RouteObstacle& o, float lane, float distance, float v0, float target,
                              float accelScale) const {
    // The motion the speed controller will give: up at the drive's pace (the throttle ramping in
    // first when it is not held), down at the brake's, then steady.
    constexpr float dt = 0.02f;
    const float depth = (o.zMax - o.zMin) + 2 * kHalfLength + 0.5f;
    // Read once for the few hundred steps below.
    const BikeSetting& setting = bike_->bikeSetting;
    const float topSpeed = drive::TopSpeed(setting);
    float z = 0, v = v0, tau = 0, throttle = held_.throttle ? bike_->accelFwd : 0.0f;
    float tIn = -1, tOut = -1;
    while (tau < 8.0f) {
        float a = 0;
        if (v < target - 0.3f) {
            throttle = std::min(1.0f, throttle + 2 * dt);
            a = DriveAcceleration(setting, topSpeed, v) * accelScale * throttle;
        } else if (v > target + 0.8f) {
            a = -kBrake;
        }
        v = std::max(0.0f, v + a * dt);
        z += v * dt;
        tau += dt;
        if (tIn < 0 && z >= distance) tIn = tau;
        if (z >= distance + depth) {
            tOut = tau;
            break;
        }
        if (v < 0.05f && target < 0.5f) return false;
    }
    if (tIn < 0 || tOut < 0) return false;
    const float slack = 0.12f + 0.05f * tIn;
    return ClearOver(o, std::max(0.0f, tIn - slack), tOut + slack, lane);
}

bool Autopilot::ClearOver(const RouteObstacle& o, float t0, float t1, float lane) const {
    // Blocked at each 0.02 s from t0 to t1, with what does not change over the times read once.
    GameObject* g = o.object.get();
    if (!g || !g->activeInHierarchy()) return true;
    const float top = o.yMin + kRiderTop + 0.25f;
    const float bottom = o.yMin - 0.2f;
    const Transform& tr = g->transform();
    if (o.kind == ObstacleKind::Pendulum) {
        const Vector3 at = tr.position();
        const auto* p = g->GetComponent<Pendulum>();
        for (float t = t0; t <= t1; t += 0.02f) {
            Vector3 ball = at;
            if (p) {
                const float f = Pendulum::SwingFactor(p->startTime + t, p->speed);
                ball = at + Pendulum::Swing(p->qStart, p->qEnd, f) * Vector3(0, -o.length, 0);
            }
            if (std::fabs(ball.x - lane) < kHalfWidth + o.radius + 0.4f && ball.y - o.radius < top)
                return false;
        }
        return true;
    }
    if (o.kind == ObstacleKind::Bar) {
        const Vector3 hub = tr.position();
        const Vector3 along = tr.rotation() * Vector3::right();
        const float reach = kHalfWidth + o.radius + 0.35f;
        for (float t = t0; t <= t1; t += 0.02f) {
            const Vector3 dir = Quaternion::AngleAxis(o.rate * t, Vector3::forward()) * along;
            for (float s = -o.length; s <= o.length; s += 0.2f) {
                const Vector3 q = hub + dir * s;
                if (std::fabs(q.x - lane) < reach && q.y - o.radius < top && q.y + o.radius > bottom)
                    return false;
            }
        }
        return true;
    }
    return true;
}

float Autopilot::GateSpeed(float zFront, float speed, float baseTarget) {
    const auto& obstacles = route_->obstacles;
    const float zRear = zFront - 2 * kHalfLength;
    int gate = -1;
    for (std::size_t i = 0; i < obstacles.size(); ++i) {
        const RouteObstacle& o = obstacles[i];
        if (o.kind != ObstacleKind::Pendulum && o.kind != ObstacleKind::Bar) continue;
        if (o.zMax + 0.5f < zRear) continue;
        if (o.zMin - zFront > 75) continue;
        if (gate < 0 || o.zMin < obstacles[static_cast<std::size_t>(gate)].zMin) gate = static_cast<int>(i);
    }
    if (gate != gateAt_) {
        gateAt_ = gate;
        gateState_ = GateState::Approach;
        waitedHere_ = 0;
    }
    if (gate < 0) return baseTarget;
    const RouteObstacle& o = obstacles[static_cast<std::size_t>(gate)];
    // From the bike's nose to the near side of the swept plane, with a little air.
    const float distance = o.zMin - zFront - 0.3f;
    const float lane = PlannedX(o.zMin);
    const float approach = std::min(std::max(baseTarget, 4.0f), kGateSpeed);
    switch (gateState_) {
    case GateState::Approach:
        if (distance < 0) {
            // Already in its plane (a revive put the bike here): through it.
            gateState_ = GateState::Go;
            goSpeed_ = std::max(speed, approach);
            return goSpeed_;
        }
        if (distance > kDecision) {
            // Slow to the approach speed by the decision point.
            const float d = distance - kDecision;
            return std::min(baseTarget, std::sqrt(approach * approach + 2 * kGateBrake * d));
        }
        // The decision point: keeping this speed, is the plane clear when the bike crosses it?
        if (CrossingClear(o, lane, distance, speed, speed, 1.0f)) {
            gateState_ = GateState::Go;
            goSpeed_ = std::max(speed, 1.0f);
            return goSpeed_;
        }
        gateState_ = GateState::Hold;
        [[fallthrough]];
    case GateState::Hold:
        if (speed < 0.5f) {
            waitedHere_ += Time::deltaTime;
            ++waitFrames_;
            // A start from rest leans on the drive model: it must hold for a quicker and a slower
            // bike too, unless waiting has gone on so long that the model alone has to do.
            const bool sure = waitedHere_ < kPatience;
            if (CrossingClear(o, lane, distance, speed, approach, 1.0f) &&
                (!sure || (CrossingClear(o, lane, distance, speed, approach, 0.85f) &&
                           CrossingClear(o, lane, distance, speed, approach, 1.15f)))) {
                gateState_ = GateState::Go;
                goSpeed_ = approach;
                return goSpeed_;
            }
            return 0;
        }
        // Too fast to stop short of it after all: through it, if it is clear at this speed.
        if (speed * speed / (2 * kBrake) > distance - 1.0f &&
            CrossingClear(o, lane, distance, speed, speed, 1.0f)) {
            gateState_ = GateState::Go;
            goSpeed_ = speed;
            return goSpeed_;
        }
        // Stop short of it: the brake is straight here (lanes are held before a gate).
        return std::sqrt(2 * kBrake * 0.6f * std::max(0.0f, distance - kHoldGap));
    case GateState::Go:
        return goSpeed_;
    }
    return baseTarget;
}

void Autopilot::Steer(float command) {
    const float a = bike_->steerAmount;
    bool left = false, right = false;
    constexpr float eps = 0.04f;
    if (command > a + eps) {
        right = true;
    } else if (command < a - eps) {
        left = true;
    } else if (std::fabs(command) < 0.03f && std::fabs(a) < 0.1f) {
        // Let go: the steering centres by itself.
    } else {
        left = right = true; // both held: the steering stays where it is
    }
    Buttons want = held_;
    want.left = left;
    want.right = right;
    Apply(want);
}

void Autopilot::Apply(const Buttons& want) {
    InputControls& c = *controls_;
    if ((held_.left && !want.left) || (held_.right && !want.right)) {
        c.BikeSteerStop();
        held_.left = held_.right = false;
    }
    if (want.left && !held_.left) c.BikeSteerLeft();
    if (want.right && !held_.right) c.BikeSteerRight();
    held_.left = want.left;
    held_.right = want.right;
    if (want.throttle != held_.throttle) want.throttle ? c.BikeAccelForward() : c.BikeAccelFwdStop();
    if (want.brake != held_.brake) want.brake ? c.BikeAccelBackward() : c.BikeAccelBackStop();
    if (want.nitro != held_.nitro) want.nitro ? c.BikeNosPress() : c.BikeNosRelease();
    held_ = want;
}

std::string Autopilot::Describe(double time) const {
    char line[256];
    if (!vehicle_ || !body_ || !bike_) {
        std::snprintf(line, sizeof line, "t=%.2f no vehicle", time);
        return line;
    }
    const Vector3 p = vehicle_->transform().position();
    const Vector3 f = vehicle_->transform().forward();
    std::snprintf(line, sizeof line,
                  "t=%.2f pos=(%.2f %.2f %.2f) yaw=%.1f v=%.2f wheels=%d steer=%.2f/%.2f plan=%.2f "
                  "[%c%c%c%c%c] gate=%d/%d kin=%d",
                  time, p.x, p.y, p.z, std::atan2(f.x, f.z) * Mathf::Rad2Deg, body_->velocity().magnitude(),
                  bike_->wheelsOnGround(), bike_->steerAmount, bike_->steer(), PlannedX(p.z + 8),
                  held_.throttle ? 'T' : '-', held_.brake ? 'B' : '-', held_.left ? 'L' : '-',
                  held_.right ? 'R' : '-', held_.nitro ? 'N' : '-', gateAt_, static_cast<int>(gateState_),
                  body_->isKinematic ? 1 : 0);
    return line;
}

void Autopilot::ReleaseAll() {
    if (controls_) Apply(Buttons{});
}

void Autopilot::Drive() {
    if (!controls_) return;
    if (!vehicle_) {
        vehicle_ = controls_->target;
        bike_ = controls_->bikeScript;
        body_ = controls_->myRigidbody;
    }
    if (!vehicle_ || !bike_ || !body_ || !vehicle_->activeInHierarchy()) return;
    if (!FindRoute()) return;

    const Transform& t = vehicle_->transform();
    const Vector3 p = t.position();
    const Vector3 fwd = t.forward();
    const float yaw = std::atan2(fwd.x, fwd.z);
    const Vector3 vel = body_->velocity();
    const float speed = std::max(0.0f, Vector3::Dot(vel, fwd));
    const float zFront = p.z + kHalfLength;
    const bool grounded = bike_->wheelsOnGround() > 0;
    if (body_->isKinematic) {
        // Stopped by the game (the finish, a crash): nothing to ride.
        ReleaseAll();
        return;
    }

    // How the drive compares with its model, from frames at full throttle on the ground.
    if (wasThrottle_ && held_.throttle && grounded && lastSpeed_ >= 0 && bike_->accelFwd >= 0.999f &&
        Time::deltaTime > 0) {
        const float model = DriveAcceleration(lastSpeed_) / std::max(accelScale_, 0.1f);
        if (model > 0.8f) {
            const float measured = (speed - lastSpeed_) / Time::deltaTime;
            accelScale_ = 0.97f * accelScale_ + 0.03f * std::clamp(measured / model, 0.5f, 1.3f);
        }
    }

    if (PlanStale(p.z, p.x, speed)) PlanLanes(p.z, p.x, speed);

    float target = TargetSpeed(zFront, speed);
    target = std::min(target, GateSpeed(zFront, speed, target));
    const bool finished = zFront > route_->finishZ + 1.0f;
    if (finished) target = 0;

    Buttons want = held_;
    if (target < 0.5f) {
        want.throttle = false;
        want.brake = speed > 0.6f;
    } else if (speed < target - 0.3f) {
        want.throttle = true;
        want.brake = false;
    } else if (speed > target + (held_.brake || Holding() ? 0.1f : 0.8f)) {
        // Brake down to a little above the target (and never into reverse).
        want.throttle = false;
        want.brake = speed > 1.5f;
    } else if (speed > target + 0.2f) {
        want.throttle = false;
        want.brake = false;
    } else {
        want.brake = false;
    }
    // Nitro when a take-off is close and the engine alone is behind.
    const int here = StretchAt(zFront);
    bool kickerNear = false;
    const auto& stretches = route_->stretches;
    for (int j = here; j >= 0 && j < static_cast<int>(stretches.size()); ++j) {
        const RouteStretch& s = stretches[static_cast<std::size_t>(j)];
        if (s.z0 - zFront > 35) break;
        if (stretchInfo_[static_cast<std::size_t>(j)].kicker) {
            kickerNear = true;
            break;
        }
    }
    // Up a take-off the route's speed is the one to leave at: the throttle held on from the
    // run-up throws the bike past its landing.
    if (here >= 0 && stretchInfo_[static_cast<std::size_t>(here)].kicker &&
        speed > stretches[static_cast<std::size_t>(here)].speed + 0.5f)
        want.throttle = false;
    want.nitro = kickerNear && grounded && want.throttle && target - speed > 2.5f;
    // The brake pulls a bike with its front wheel turned round the other way: brake only once
    // the steering is straight (it is let go below while braking is wanted).
    const float roll = std::asin(std::clamp(t.right().y, -1.0f, 1.0f));
    brakeWanted_ = want.brake;
    // A landing is no time for it either: both wheels down and settled first.
    if (!grounded)
        sinceLanding_ = 0;
    else
        sinceLanding_ += Time::deltaTime;
    if (want.brake && (std::fabs(bike_->steer()) > 0.005f || std::fabs(roll) > 0.035f ||
                       bike_->wheelsOnGround() < 2 || sinceLanding_ < kSettle))
        want.brake = false;
    want.left = held_.left;
    want.right = held_.right;
    Apply(want);

    // Steering toward the planned line a little way ahead: a heading toward the line, a turn
    // rate toward that heading, and the steering that gives that rate (the bike's own rule,
    // corrected by the rate it actually turns at: leaning, it turns harder than its wheel says).
    float command = 0;
    const float dt = Time::deltaTime > 0 ? Time::deltaTime : 0.02f;
    float yawRate = haveYaw_ ? (yaw - lastYaw_) / dt : 0.0f;
    if (!std::isfinite(yawRate) || std::fabs(yawRate) > 10) yawRate = 0;
    if (grounded && !finished) {
        // Follow the line where the bike will be once the steering has taken hold (it answers a
        // good 0.3 s late): along the line's own heading, turned toward it by how far off it is.
        constexpr float lag = 0.35f;
        const float zAhead = p.z + speed * lag;
        float lineX = PlannedX(zAhead);
        float lineYaw = std::atan((PlannedX(zAhead + 3.0f) - PlannedX(zAhead - 3.0f)) / 6.0f);
        if (gateAt_ >= 0) {
            // In a gate's run-up the lane is the one it is crossed in: no looking past it.
            const RouteObstacle& g = route_->obstacles[static_cast<std::size_t>(gateAt_)];
            if (zFront > g.zMin - kGateRunUp && zFront - 2 * kHalfLength < g.zMax + 0.5f) {
                lineX = PlannedX(g.zMin);
                lineYaw = 0;
            }
        }
        const float offset = lineX - (p.x + vel.x * lag);
        const float maxYaw = std::min(0.2f, 2.4f / std::max(speed, 1.0f));
        const float wantYaw =
            std::clamp(lineYaw + std::atan2(1.2f * offset, std::max(speed, 3.0f)), -maxYaw, maxYaw);
        const float rate = std::clamp(2.0f * (wantYaw - yaw), -0.45f, 0.45f);
        const float feed = BikeControl::SteerForTurnRate(bike_->bikeSetting, rate, speed);
        command = std::clamp(feed + 0.5f * (rate - yawRate), -0.8f, 0.8f);
        // Corrections wait while the brake is due (it may only act on a straight wheel), unless the
        // bike is truly off its line.
        if (brakeWanted_ && std::fabs(offset) < 0.6f && std::fabs(wantYaw - yaw) < 0.07f) command = 0;
    }
    Steer(command);

    lastYaw_ = yaw;
    haveYaw_ = true;
    lastSpeed_ = speed;
    wasThrottle_ = held_.throttle;
}

} // namespace rb
