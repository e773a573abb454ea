// The course generator: course files expanded into scene objects (the format is in the header).
//
// Sections:
//   1. Pieces                colours and the JSON of objects, renderers, colliders
//   2. Params                one segment's parameters, checked
//   3. The builder           a course document to its two roots and its route
//   4. The road              road runs, stretches of the route, take-offs, static footprints
//   5. Catching falls (Sky)
//   6. Segments              one method per segment kind
//   7. The doors             ReadEntry, Build, Expand, Roots, Register, TakeoffSpeed
#include "course/CourseGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <vector>

#include "course/CourseRoute.h"
#include "platform/core/ContentFile.h"
#include "platform/core/Math.h"
#include "platform/core/SceneLoader.h"

namespace rb {
namespace {

// ---------------------------------------------------------------------------------------------
// 1. Pieces

// Thrown inside the builder and caught at its door: a course either builds whole or not at all.
struct CourseError {
    std::string what;
};

constexpr float kRoadThickness = 1.0f;
constexpr float kGravity = 9.81f;

struct Rgb {
    float r, g, b;
};
// A flip ramp is a blued steel tread plate, told apart from the wooden kickers at a glance.
constexpr Rgb kFlip{0.5f, 0.68f, 1.0f};
constexpr Rgb kHurdle{0.85f, 0.1f, 0.1f}, kWhite{0.95f, 0.95f, 0.95f}, kBlack{0.05f, 0.05f, 0.05f};
constexpr Rgb kBarrel{0.78f, 0.08f, 0.06f};
constexpr Rgb kWood{1.0f, 0.92f, 0.82f}, kKicker{1.0f, 0.72f, 0.4f}, kAsphalt{0.9f, 0.9f, 0.92f},
    kAsphaltAlt{0.82f, 0.82f, 0.85f};
// Brighter than any sunlit surface: the glint reads as a light.
constexpr Rgb kGlint{3.2f, 2.9f, 1.6f};
constexpr Rgb kCoin{1.0f, 0.8f, 0.1f}, kCheckpoint{0.2f, 0.85f, 0.3f}, kTimer{0.1f, 0.85f, 0.95f};
constexpr Rgb kSteel{0.55f, 0.58f, 0.62f}, kBall{0.6f, 0.05f, 0.05f};
constexpr Rgb kBlade{0.95f, 0.8f, 0.1f}, kBlock{0.5f, 0.2f, 0.75f}, kBelt{0.95f, 0.95f, 0.95f};
constexpr Rgb kOrbiter{0.9f, 0.3f, 0.1f}, kPit{0.35f, 0.02f, 0.02f}, kBreaker{0.95f, 0.75f, 0.1f};

Json Vec(float x, float y, float z) {
    return Json::array({x, y, z});
}

Json Renderer(const char* mesh, Rgb c) {
    return {{"type", "MeshRenderer"},
            {"fields", {{"mesh", mesh}, {"material", {{"color", Json::array({c.r, c.g, c.b, 1.0f})}}}}}};
}

Json MeshCollider(const char* mesh) {
    return {{"type", "MeshCollider"}, {"fields", {{"mesh", mesh}}}};
}

Json BoxTrigger(Json size, Json center) {
    return {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}, {"size", size}, {"center", center}}}};
}

Json Object(const std::string& name, Json position) {
    return {{"name", name}, {"position", std::move(position)}};
}

// A piece seen and (unless `solid` is false) collided with, sized by its scale.
Json Piece(const std::string& name, const char* mesh, Json position, Json scale, Rgb color,
           bool solid = true) {
    Json o = Object(name, std::move(position));
    o["scale"] = std::move(scale);
    o["components"] = Json::array({Renderer(mesh, color)});
    if (solid) o["components"].push_back(MeshCollider(mesh));
    return o;
}

// Dressing seen but never collided with: a model part at its own size, which casts no shadow (thin
// pieces whose shadows would cost the frame more than they show).
Json Dressing(const std::string& name, const char* mesh, Json position, Json rotation = Vec(0, 0, 0)) {
    Json o = Object(name, std::move(position));
    o["rotation"] = std::move(rotation);
    o["components"] = Json::array({Renderer(mesh, kWhite)});
    o["components"][0]["fields"]["castShadows"] = false;
    return o;
}

// Gives the renderer of `o` (its first component) a texture, repeated u x v times over each face.
void Textured(Json& o, const char* texture, float u, float v) {
    Json& material = o["components"][0]["fields"]["material"];
    material["mainTexture"] = texture;
    material["mainTextureScale"] = Json::array({u, v});
}

void AddChild(Json& parent, Json child) {
    if (!parent.contains("children")) parent["children"] = Json::array();
    parent["children"].push_back(std::move(child));
}

void AddComponent(Json& o, Json c) {
    if (!o.contains("components")) o["components"] = Json::array();
    o["components"].push_back(std::move(c));
}

// ---------------------------------------------------------------------------------------------
// 2. Params

// The parameters of one segment: every key read is marked, and keys nobody read are errors.
class Params {
public:
    Params(const Json& value, std::string where) : where_(std::move(where)) {
        if (value.is_object()) {
            obj_ = &value;
        } else if (value.is_number()) {
            number_ = value.get<float>();
        } else if (value.is_string()) {
            text_ = value.get<std::string>();
        } else if (!value.is_null()) {
            Fail("expected a number or an object of parameters, got " + JsonExcerpt(value));
        }
    }

    // The bare value ({"straight": 40}) or a key.
    bool HasNumber() const { return number_.has_value(); }
    float Number() const { return *number_; }
    bool HasText() const { return text_.has_value(); }
    const std::string& Text() const { return *text_; }

    bool Has(const char* key) const { return obj_ && obj_->contains(key); }

    float Num(const char* key, float fallback, float lo, float hi) {
        if (!Has(key)) return fallback;
        used_.insert(key);
        const Json& v = (*obj_)[key];
        if (!v.is_number()) Fail(std::string(key) + ": expected a number, got " + JsonExcerpt(v));
        return Range(key, v.get<float>(), lo, hi);
    }
    float Required(const char* key, float lo, float hi) {
        if (!Has(key)) Fail(std::string("needs \"") + key + "\"");
        return Num(key, 0, lo, hi);
    }
    int Int(const char* key, int fallback, int lo, int hi) {
        if (!Has(key)) return fallback;
        used_.insert(key);
        const Json& v = (*obj_)[key];
        if (!v.is_number_integer())
            Fail(std::string(key) + ": expected a whole number, got " + JsonExcerpt(v));
        const int64_t x = v.get<int64_t>();
        if (x < lo || x > hi)
            Fail(std::string(key) + ": " + std::to_string(x) + " is outside " + std::to_string(lo) + " .. " +
                 std::to_string(hi));
        return static_cast<int>(x);
    }
    std::string Str(const char* key, const std::string& fallback,
                    std::initializer_list<const char*> allowed) {
        if (!Has(key)) return fallback;
        used_.insert(key);
        const Json& v = (*obj_)[key];
        std::string list;
        for (const char* a : allowed) {
            if (v.is_string() && v.get<std::string>() == a) return a;
            list += (list.empty() ? "" : ", ") + std::string("\"") + a + "\"";
        }
        Fail(std::string(key) + ": expected one of " + list + ", got " + JsonExcerpt(v));
    }
    // A number or a list of numbers.
    std::vector<float> Nums(const char* key, float fallback, float lo, float hi) {
        if (!Has(key)) return {fallback};
        used_.insert(key);
        const Json& v = (*obj_)[key];
        std::vector<float> out;
        if (v.is_number()) {
            out.push_back(Range(key, v.get<float>(), lo, hi));
        } else if (v.is_array() && !v.empty()) {
            for (const Json& x : v) {
                if (!x.is_number()) Fail(std::string(key) + ": expected numbers, got " + JsonExcerpt(x));
                out.push_back(Range(key, x.get<float>(), lo, hi));
            }
        } else {
            Fail(std::string(key) + ": expected a number or a list of numbers, got " + JsonExcerpt(v));
        }
        return out;
    }

    // Errors for keys that no parameter read.
    void Done() const {
        if (!obj_) return;
        for (auto it = obj_->begin(); it != obj_->end(); ++it) {
            if (it.key().rfind("//", 0) == 0) continue;
            if (!used_.count(it.key())) Fail("unknown parameter \"" + it.key() + "\"");
        }
    }

    [[noreturn]] void Fail(const std::string& what) const { throw CourseError{where_ + ": " + what}; }

private:
    float Range(const char* key, float v, float lo, float hi) const {
        if (!std::isfinite(v) || v < lo || v > hi) {
            std::ostringstream s;
            s << key << ": " << v << " is outside " << lo << " .. " << hi;
            Fail(s.str());
        }
        return v;
    }

    const Json* obj_ = nullptr;
    std::optional<float> number_;
    std::optional<std::string> text_;
    std::set<std::string> used_;
    std::string where_;
};

// ---------------------------------------------------------------------------------------------
// 3. The builder

class Builder {
public:
    Builder(const CourseGenerator::Entry& entry, std::string label)
        : entry_(entry), label_(std::move(label)) {
        course_ = {{"name", entry.course}, {"active", false}, {"children", Json::array()}};
        checkpoints_ = {{"name", entry.checkpoints}, {"active", false}, {"children", Json::array()}};
        // A few metres of road behind the start, so that the bike standing at the origin has both
        // wheels on it.
        runOpen_ = true;
        runStart_ = -kApron;
        BackWall();
    }

    void Run(const Json& doc) {
        if (!doc.is_object()) throw CourseError{label_ + ": expected {\"segments\": [...]}"};
        for (auto it = doc.begin(); it != doc.end(); ++it) {
            const std::string& k = it.key();
            if (k.rfind("//", 0) == 0 || k == "segments" || k == "speed") continue;
            if (k == "weather" && entry_.stage) continue;
            throw CourseError{label_ + ": unknown key \"" + k + "\""};
        }
        if (doc.contains("speed")) {
            const Json& s = doc["speed"];
            if (!s.is_number() || s.get<float>() < 3 || s.get<float>() > 40)
                throw CourseError{label_ + ": speed: expected metres per second from 3 to 40"};
            cruise_ = s.get<float>();
        }
        if (entry_.stage) Weather(doc.value("weather", Json("day")));
        if (!doc.contains("segments") || !doc["segments"].is_array() || doc["segments"].empty())
            throw CourseError{label_ + ": needs a non-empty \"segments\" list"};
        const Json& segments = doc["segments"];
        for (std::size_t i = 0; i < segments.size(); ++i) {
            const Json& s = segments[i];
            const std::string where = label_ + ": segment " + std::to_string(i + 1);
            std::string kind;
            const Json* value = nullptr;
            if (s.is_object())
                for (auto it = s.begin(); it != s.end(); ++it) {
                    if (it.key().rfind("//", 0) == 0) continue;
                    if (!kind.empty())
                        throw CourseError{where + ": a segment has one kind, got \"" + kind + "\" and \"" +
                                          it.key() + "\""};
                    kind = it.key();
                    value = &it.value();
                }
            if (kind.empty())
                throw CourseError{where + ": expected {\"<kind>\": ...}, got " + JsonExcerpt(s)};
            if (finished_) throw CourseError{where + " (" + kind + "): the finish must be the last segment"};
            Params p(*value, where + " (" + kind + ")");
            const float z0 = z_, y0 = y_;
            Segment(kind, p);
            p.Done();
            if (z_ > z0) levels_.push_back({z0, z_, std::min(y0, y_)});
        }
        if (!finished_) throw CourseError{label_ + ": the last segment must be the finish"};
        FlushRoad();
        if (!entry_.water) CatchFalls();
    }

    void Emit(Json& out) {
        if (weather_ == "rain") Rain();
        Json stretches = Json::array();
        for (const StretchRec& r : stretches_)
            stretches.push_back({{"z0", r.z0},
                                 {"z1", r.z1},
                                 {"y0", r.y0},
                                 {"y1", r.y1},
                                 {"x", r.x},
                                 {"speed", r.speed},
                                 {"kind", KindName(r.kind)}});
        Json route = {{"type", "CourseRoute"},
                      {"fields",
                       {{"stretches", stretches},
                        {"obstacles", obstacles_},
                        {"roadWidth", kWidth},
                        {"finishZ", finishZ_}}}};
        AddComponent(course_, std::move(route));
        // A stage's relay shows the course alone: its checkpoints ride inside it.
        if (entry_.stage) {
            for (Json& c : checkpoints_["children"])
                course_["children"].push_back(std::move(c));
            out.push_back(std::move(course_));
            return;
        }
        out.push_back(std::move(course_));
        out.push_back(std::move(checkpoints_));
    }

private:
    static constexpr float kWidth = 8.0f;
    static constexpr float kApron = 6.0f;
    static constexpr float kRunUp = 8.0f;      // the take-off part of flat road before a gap
    static constexpr float kDropBand = 1.0f;   // m: the warning stripes along a drop's edges
    static constexpr float kRailPiece = 32.0f; // m: a rail piece's length, before it is fitted
    // The guards along the road's sides (m): their top over the road's (the rail's beam is at
    // 0.73), and their thickness out from the edge.
    static constexpr float kGuardHeight = 1.0f, kGuardThickness = 0.3f;
    static constexpr float kMaxTakeoff = 28.0f; // m/s: more than the slowest bike is sure to reach
    // Fall catchers (Sky): their top this far under the lowest road (1.5 m under its underside,
    // about 0.7 s of falling), this wide and deep, reaching this far past both ends of the course.
    static constexpr float kCatchDrop = 2.5f;
    static constexpr float kCatchWidth = 80.0f;
    static constexpr float kCatchDepth = 6.0f;
    static constexpr float kCatchMargin = 20.0f;
    // The wall at a stage course's end (m): taller than a truck, thick enough that one at full
    // speed (under 25 m/s, 0.4 m a physics step) cannot pass through it between two steps.
    static constexpr float kEndWallHeight = 4.0f;
    static constexpr float kEndWallDepth = 3.0f;

    // -----------------------------------------------------------------------------------------
    // 4. The road

    // Plain road under [z_, z_ + length), merged with the road before it at the same level.
    void Road(float length) {
        if (!runOpen_) {
            runOpen_ = true;
            runStart_ = z_;
            runY_ = y_;
        }
        z_ += length;
    }

    void FlushRoad() {
        if (!runOpen_) return;
        runOpen_ = false;
        const float length = z_ - runStart_;
        if (length <= 0) return;
        const Rgb c = (roads_ % 2) ? kAsphaltAlt : kAsphalt;
        Json road = Piece(Name("Road"), "box", Vec(0, runY_ - kRoadThickness / 2, runStart_ + length / 2),
                          Vec(kWidth, kRoadThickness, length), c);
        // Asphalt a texture every 4 m.
        Textured(road, "asphalt", kWidth / 4, length / 4);
        // White edge lines (in the piece's unit space), a hair above the surface: the road's
        // edges read from afar.
        for (float u : {-0.49f, 0.49f})
            AddChild(road, Piece(u < 0 ? "EdgeLeft" : "EdgeRight", "box", Vec(u, 0.005f, 0),
                                 Vec(0.15f / kWidth, 1.0f, 1.0f), kWhite, false));
        course_["children"].push_back(std::move(road));
        ++roads_;
        Rails(runStart_, runY_, z_, runY_);
    }

    // Guard rails on both side faces of the road whose top edge runs from (z0, y0) to (z1, y1):
    // whole 32 m pieces of the model (both sides in one, a post every 4 m), stretched or squeezed
    // to fit: one mesh only, since every mesh in view is a draw of its own, and long, since every
    // object costs the frame and memory whether seen or not. The model collides with nothing; what
    // holds the bike is one box down each side of the run (Guards), outside the 8 m it rides on.
    void Rails(float z0, float y0, float z1, float y1) {
        const float run = std::hypot(z1 - z0, y1 - y0);
        if (run <= 0) return;
        const float pitch = -std::atan2(y1 - y0, z1 - z0) * Mathf::Rad2Deg;
        Guards(z0, y0, z1, y1, run, pitch);
        const int pieces = std::max(1, static_cast<int>(std::lround(run / kRailPiece)));
        const float stretch = run / (kRailPiece * static_cast<float>(pieces));
        for (int i = 0; i < pieces; ++i) {
            const float mid = (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
            Json r = Dressing(Name("Rail"), "dressing/rail_32",
                              Vec(0, y0 + (y1 - y0) * mid, z0 + (z1 - z0) * mid), Vec(pitch, 0, 0));
            r["scale"] = Vec(1, 1, stretch);
            course_["children"].push_back(std::move(r));
        }
    }

    // What makes a rail a barrier: on each side of the run a box from just under the road's top
    // to a little over the rail's beam, its inner face on the road's edge and tilted with the run,
    // so a bike (its chassis box is 0.3 to 0.9 m up) that steers at the edge scrapes along it
    // instead of riding off. Untagged, so a contact with it starts nothing; the boxes end where the
    // road does, so a gap or a pit is still open to fall into.
    // `run` is the edge's length (m) and `pitch` its tilt (degrees), as Rails found them.
    void Guards(float z0, float y0, float z1, float y1, float run, float pitch) {
        constexpr float kGuardFoot = 0.3f; // m under the road's top
        for (float side : {-1.0f, 1.0f}) {
            Json g = Object(Name("Guard"),
                            Vec(side * (kWidth + kGuardThickness) / 2, (y0 + y1) / 2, (z0 + z1) / 2));
            g["rotation"] = Vec(pitch, 0, 0);
            AddComponent(g, {{"type", "BoxCollider"},
                             {"fields",
                              {{"size", Vec(kGuardThickness, kGuardHeight + kGuardFoot, run)},
                               {"center", Vec(0, (kGuardHeight - kGuardFoot) / 2, 0)}}}});
            course_["children"].push_back(std::move(g));
        }
    }

    // Nothing of a course lies behind its start, so the road's end there is closed: a striped
    // barrier across it, as high as the guards and down over the road's end face, that a bike
    // backing off the line runs into instead of dropping off the back. Low enough that the ride
    // camera, up behind a bike backed against it, still sees the bike over it.
    void BackWall() {
        constexpr float kDepth = 0.4f;
        const float width = kWidth + 2 * kGuardThickness;
        const float tall = kGuardHeight + kRoadThickness;
        Json wall = Piece("BackWall", "box", Vec(0, kGuardHeight - tall / 2, -kApron - kDepth / 2),
                          Vec(width, tall, kDepth), kWhite);
        Textured(wall, "hazard", width / 1.0f, tall / 1.0f);
        course_["children"].push_back(std::move(wall));
    }

    std::string Name(const std::string& kind) { return kind + std::to_string(++counts_[kind]); }

    // -----------------------------------------------------------------------------------------
    // 5. Catching falls (Sky)

    // The lowest road under each segment, in course order: a bike on the course (riding, or in a
    // jump over a gap, which never sinks below the lower of its two roads) stays above it.
    struct Level {
        float z0, z1, y;
    };

    // Sky courses float high above the ground: under the whole course, a few metres below its
    // lowest road at every point and far wider than it, "DeadEnd" volumes fail a bike that falls
    // off at once, instead of after a long fall to the scene's own far below. Segments at one
    // level share a volume.
    void CatchFalls() {
        if (levels_.empty()) return;
        levels_.front().z0 -= kApron + kCatchMargin;
        levels_.back().z1 += kCatchMargin;
        std::size_t i = 0;
        while (i < levels_.size()) {
            std::size_t j = i;
            while (j + 1 < levels_.size() && std::fabs(levels_[j + 1].y - levels_[i].y) < 1e-3f)
                ++j;
            const float z0 = levels_[i].z0, z1 = levels_[j].z1;
            const float top = levels_[i].y - kCatchDrop;
            Json v = Object(Name("FallCatch"), Vec(0, top - kCatchDepth / 2, (z0 + z1) / 2));
            v["tag"] = "DeadEnd";
            AddComponent(v, BoxTrigger(Vec(kCatchWidth, kCatchDepth, z1 - z0), Vec(0, 0, 0)));
            course_["children"].push_back(std::move(v));
            i = j + 1;
        }
    }

    // One stretch of the route; `lipHeight`/`lipLength` give the slope at its end (a wedge on
    // the road, a ramp, or flat road) for a gap that may follow.
    struct StretchRec {
        float z0, z1, y0, y1, x, speed;
        StretchKind kind;
        bool speedGiven = false;
        bool wedge = false; // a wedge on the road: its lip stands lipHeight over y1
        float lipHeight = 0, lipLength = 0;
    };

    StretchRec& Stretch(Params& p, float length, StretchKind kind, float fallbackSpeed, float rise = 0) {
        StretchRec r{z_, z_ + length, y_, y_ + rise, Lane(p), Speed(p, fallbackSpeed), kind};
        r.speedGiven = p.Has("ride");
        stretches_.push_back(r);
        return stretches_.back();
    }

    // A gap of `length` follows the last stretch, landing `rise` higher: that stretch is the
    // take-off. Its speed becomes what clears the gap; flat road before a gap keeps the name for
    // its last few metres only (lanes are held straight over a take-off).
    float TakeOff(Params& p, float length, float rise) {
        if (stretches_.empty() || stretches_.back().kind == StretchKind::Gap)
            p.Fail("a gap must follow road, a ramp or a kicker to jump it from");
        StretchRec& lip = stretches_.back();
        const float lipY = lip.y1 + (lip.wedge ? lip.lipHeight : 0.0f);
        const float landing = y_ + rise - lipY;
        const float h = lip.lipLength > 0 ? lip.lipHeight : 0.0f;
        const float l = lip.lipLength > 0 ? lip.lipLength : 1.0f;
        const float v = CourseGenerator::TakeoffSpeed(h, l, length, landing);
        if (v > kMaxTakeoff) {
            std::ostringstream s;
            s << "too long to jump from what comes before it (it would need " << v << " m/s)";
            p.Fail(s.str());
        }
        const float speed = lip.speedGiven ? lip.speed : v;
        if (lip.lipLength <= 0 && lip.z1 - lip.z0 > kRunUp + 2) {
            StretchRec last = lip;
            lip.z1 = last.z0 = lip.z1 - kRunUp;
            last.kind = StretchKind::Kicker;
            last.speed = speed;
            stretches_.push_back(last);
        } else {
            lip.kind = StretchKind::Kicker;
            lip.speed = speed;
        }
        return speed;
    }

    void Static(float x0, float x1, float z0, float z1, float y0, float y1) {
        obstacles_.push_back({{"kind", KindName(ObstacleKind::Static)},
                              {"xMin", x0},
                              {"xMax", x1},
                              {"zMin", z0},
                              {"zMax", z1},
                              {"yMin", y0},
                              {"yMax", y1}});
    }

    // -----------------------------------------------------------------------------------------
    // 6. Segments

    void Segment(const std::string& kind, Params& p) {
        using Fn = void (Builder::*)(Params&);
        static const std::map<std::string, Fn> kinds = {
            {"straight", &Builder::Straight},
            {"ramp", &Builder::Ramp},
            {"kicker", &Builder::Kicker},
            {"flip", &Builder::Flip},
            {"gap", &Builder::Gap},
            {"deadend", &Builder::DeadEnd},
            {"bomb", &Builder::Bomb},
            {"hurdle", &Builder::Hurdle},
            {"barrel", &Builder::Barrel},
            {"coins", &Builder::Coins},
            {"checkpoint", &Builder::Checkpoint},
            {"timer", &Builder::TimePickup},
            {"pendulum", &Builder::Pendulum},
            {"swing", &Builder::Swing},
            {"bar", &Builder::Bar},
            {"block", &Builder::Block},
            {"belt", &Builder::Belt},
            {"orbit", &Builder::Orbit},
            {"finish", &Builder::Finish},
            {"breaker", &Builder::Breaker},
            {"scenery", &Builder::Scenery},
            {"planes", &Builder::Planes},
            {"sidecam", &Builder::SideCam},
        };
        auto it = kinds.find(kind);
        if (it == kinds.end()) {
            std::string list;
            for (const auto& [name, fn] : kinds)
                list += (list.empty() ? "" : ", ") + name;
            p.Fail("unknown kind; a segment is one of " + list);
        }
        (this->*it->second)(p);
    }

    // Length: the bare number, else "length", else the default.
    float Length(Params& p, float fallback) {
        if (p.HasNumber()) {
            const float v = p.Number();
            if (!std::isfinite(v) || v < 0.5f || v > 2000) p.Fail("length: expected 0.5 .. 2000 metres");
            return v;
        }
        return p.Num("length", fallback, 0.5f, 2000);
    }
    float Speed(Params& p, float fallback) { return p.Num("ride", fallback, 2, 40); }
    float Lane(Params& p) { return p.Num("lane", 0, -3.5f, 3.5f); }

    void Straight(Params& p) {
        if (!p.HasNumber() && !p.Has("length")) p.Fail("needs a length: {\"straight\": 40}");
        const float length = Length(p, 0);
        Stretch(p, length, StretchKind::Road, cruise_);
        Road(length);
    }

    void Ramp(Params& p) {
        const float h = p.Required("height", -20, 20);
        if (std::fabs(h) < 0.1f) p.Fail("height: a ramp climbs or falls at least 0.1 m");
        const float length = Length(p, std::max(4.0f, 4 * std::fabs(h)));
        if (std::fabs(h) > length * 0.6f) p.Fail("height: steeper than 0.6 m per metre");
        StretchRec& r = Stretch(p, length, StretchKind::Road, cruise_, h);
        r.lipHeight = h;
        r.lipLength = length;
        FlushRoad();
        Json o = Piece(Name("Ramp"), "ramp", Vec(0, y_ + h / 2, z_ + length / 2),
                       Vec(kWidth, std::fabs(h), length), kWood);
        // Boards across the way, 25 cm each (eight to a texture).
        Textured(o, "planks", 1, std::hypot(length, h) / 2);
        if (h < 0) o["rotation"] = Vec(0, 180, 0);
        course_["children"].push_back(std::move(o));
        Rails(z_, y_, z_ + length, y_ + h);
        z_ += length;
        y_ += h;
    }

    // A wedge on the road.
    // `texture` repeats `across` times over the road's width and once every two metres up the
    // slope; null leaves the wedge plain.
    void Wedge(Params& p, float hDefault, float lDefault, const char* name, Rgb color, const char* texture,
               float across) {
        const float h = p.Num("height", hDefault, 0.2f, 4);
        const float length = Length(p, lDefault);
        if (h > length * 0.6f) p.Fail("height: steeper than 0.6 m per metre");
        StretchRec& r = Stretch(p, length, StretchKind::Kicker, cruise_);
        r.wedge = true;
        r.lipHeight = h;
        r.lipLength = length;
        Json wedge =
            Piece(Name(name), "ramp", Vec(0, y_ + h / 2, z_ + length / 2), Vec(kWidth, h, length), color);
        if (texture) Textured(wedge, texture, across, std::hypot(length, h) / 2);
        course_["children"].push_back(std::move(wedge));
        lipHeight_ = h;
        Road(length);
    }

    void Kicker(Params& p) { Wedge(p, 1.2f, 5, "Kicker", kKicker, "planks", 1); }

    void Flip(Params& p) {
        Wedge(p, 1.5f, 6, "FlipRamp", kFlip, "steel", kWidth / 2);
        // The volume sits over the last metres of the wedge, so the vehicle meets it at take-off.
        Json flip = Object(Name("Flip"), Vec(0, y_ + lipHeight_, z_ - 1.0f));
        if (entry_.stage)
            AddComponent(flip, Volume({{"isFlip", true}}));
        else
            flip["tag"] = "flip";
        AddComponent(flip, BoxTrigger(Vec(kWidth, 3, 2), Vec(0, 1.0f, 0)));
        course_["children"].push_back(std::move(flip));
    }

    void Gap(Params& p) {
        float length = 0, rise = 0;
        if (p.HasNumber()) {
            length = Length(p, 0);
        } else {
            length = p.Required("length", 0.5f, 60);
            rise = p.Num("rise", 0, -20, 20);
        }
        const float speed = TakeOff(p, length, rise);
        Stretch(p, length, StretchKind::Gap, speed, rise);
        FlushRoad();
        z_ += length;
        y_ += rise;
    }

    void DeadEnd(Params& p) {
        float length = 0;
        if (p.HasNumber())
            length = Length(p, 0);
        else
            length = p.Required("length", 0.5f, 60);
        // A wedge at the lip would bury the near warning stripes.
        const bool wedgeLip = !stretches_.empty() && stretches_.back().wedge;
        const float speed = TakeOff(p, length, 0);
        Stretch(p, length, StretchKind::Gap, speed);
        FlushRoad();
        // The pit's volume: its top a metre under the road, so a bike flying across never grazes
        // it and one falling in meets it at once.
        constexpr float depth = 6;
        Json pit = Piece(Name("DeadEnd"), "box", Vec(0, y_ - 1 - depth / 2, z_ + length / 2),
                         Vec(kWidth + 4, depth, length), kPit, false);
        pit["tag"] = "DeadEnd";
        AddComponent(pit, {{"type", "BoxCollider"}, {"fields", {{"isTrigger", true}}}});
        if (entry_.stage) AddComponent(pit, RelayCall("lvlFail"));
        course_["children"].push_back(std::move(pit));
        // What tells a drop from a jump: warning stripes across both edges of the pit, a hair above
        // the road, and a sign on each side of the road at the edge the rider comes to.
        for (float z : {z_ - kDropBand / 2, z_ + length + kDropBand / 2}) {
            if (wedgeLip && z < z_) continue;
            Json band = Piece(Name("DropEdge"), "box", Vec(0, y_ + 0.006f, z), Vec(kWidth, 0.01f, kDropBand),
                              kWhite, false);
            Textured(band, "hazard", kWidth / 1.0f, kDropBand / 1.0f);
            band["components"][0]["fields"]["castShadows"] = false;
            course_["children"].push_back(std::move(band));
        }
        // And down the face of the road beyond, which the rider sees across the pit.
        Json face = Piece(Name("DropFace"), "box", Vec(0, y_ - kRoadThickness / 2, z_ + length - 0.01f),
                          Vec(kWidth, kRoadThickness, 0.02f), kWhite, false);
        Textured(face, "hazard", kWidth / 1.0f, kRoadThickness / 1.0f);
        face["components"][0]["fields"]["castShadows"] = false;
        course_["children"].push_back(std::move(face));
        // The signs hang off the road's side faces (the model's +x away from the road).
        for (int side : {-1, 1})
            course_["children"].push_back(Dressing(Name("DropSign"), "dressing/sign_drop",
                                                   Vec(side * kWidth / 2, y_, z_ - 0.6f),
                                                   Vec(0, side > 0 ? 0 : 180, 0)));
        z_ += length;
    }

    // An item segment: road under it, the item at its middle.
    float ItemStart(Params& p, float length, StretchKind kind = StretchKind::Road) {
        Stretch(p, length, kind, cruise_);
        const float mid = z_ + length / 2;
        Road(length);
        return mid;
    }

    void Bomb(Params& p) {
        const std::vector<float> xs = p.Nums("x", 0, -4, 4);
        const float zc = ItemStart(p, Length(p, 10));
        for (float x : xs)
            course_["children"].push_back(BombObject(Name("Bomb"), x, zc));
    }

    Json BombObject(const std::string& name, float x, float zc) {
        constexpr float d = 1.2f;
        Json b = Object(name, Vec(x, y_ + d / 2, zc));
        b["tag"] = "Bomb";
        b["scale"] = Vec(d, d, d);
        b["components"] = Json::array(
            {Renderer("props/bomb", kWhite), {{"type", "SphereCollider"}, {"fields", {{"radius", 0.5f}}}}});
        // Its lamp, blinking quicker as the vehicle closes in (BombLamp).
        // A plain sphere on the cap: it shares its draw with the course's other balls.
        Json lamp = Piece("Lamp", "sphere", Vec(0.05f, 0.56f, 0), Vec(0.22f, 0.2f, 0.22f), kBlack, false);
        AddComponent(lamp, {{"type", "BombLamp"}});
        lamp["components"][0]["fields"]["castShadows"] = false;
        AddChild(b, std::move(lamp));
        Static(x - d / 2, x + d / 2, zc - d / 2, zc + d / 2, y_, y_ + d);
        return b;
    }

    void Hurdle(Params& p) {
        const float x = p.Num("x", 0, -4, 4);
        const float w = p.Num("width", 4, 0.5f, kWidth);
        const float zc = ItemStart(p, Length(p, 10));
        constexpr float h = 1.2f, t = 0.4f;
        Json o = Object(Name("Hurdle"), Vec(x, y_ + h / 2, zc));
        o["tag"] = "NewHurdles";
        o["scale"] = Vec(w, h, t);
        // A striped board on trestles filling the box it collides as.
        o["components"] = Json::array({Renderer("props/hurdle", kHurdle),
                                       {{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}}});
        course_["children"].push_back(std::move(o));
        Static(x - w / 2, x + w / 2, zc - t / 2, zc + t / 2, y_, y_ + h);
    }

    void Barrel(Params& p) {
        const std::vector<float> xs = p.Nums("x", 0, -4, 4);
        const float zc = ItemStart(p, Length(p, 10));
        constexpr float d = 0.9f, h = 1.2f;
        for (float x : xs) {
            // A red drum with a warning sign; it collides as the plain cylinder it fits.
            Json o = Piece(Name("Barrel"), "cylinder", Vec(x, y_ + h / 2, zc), Vec(d, h, d), kBarrel);
            o["components"][0]["fields"]["mesh"] = "props/drum";
            o["tag"] = "Barrel";
            course_["children"].push_back(std::move(o));
            Static(x - d / 2, x + d / 2, zc - d / 2, zc + d / 2, y_, y_ + h);
        }
    }

    // The glitter a coin leaves when picked up: a quick burst of gold sparks, off until then. Its
    // few particles cost a coin about a kilobyte.
    static Json CoinSparkle() {
        Json o = Object("Sparkle", Vec(0, 0, 0));
        o["active"] = false;
        o["components"] = Json::array({{{"type", "ParticleSystem"},
                                        {"fields",
                                         {{"preset", "Custom"},
                                          {"burstCount", 16},
                                          {"maxParticles", 16},
                                          {"duration", 0.1f},
                                          {"startLifetime", 0.45f},
                                          {"startSpeed", 3.5f},
                                          {"startSize", 0.1f},
                                          {"endSize", 0.01f},
                                          {"radius", 0.3f},
                                          {"gravityModifier", -0.15f},
                                          {"blend", "Additive"},
                                          {"noise", 0},
                                          {"stretch", 0.04f},
                                          {"startColor", Json::array({1.9f, 1.4f, 0.3f, 1})},
                                          {"endColor", Json::array({1.6f, 1.3f, 0.6f, 0})}}}}});
        return o;
    }

    void Coins(Params& p) {
        const float x = p.Num("x", 0, -3.5f, 3.5f);
        const int count = p.Int("count", 5, 1, 50);
        const float length = Length(p, 3.0f * static_cast<float>(count));
        const float z0 = z_;
        ItemStart(p, length);
        for (int i = 0; i < count; ++i) {
            const float z = z0 + length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count);
            Json c = Object(Name("Coin"), Vec(x, y_ + 1.0f, z));
            const std::string glintName = Name("Glint");
            c["scale"] = Vec(0.9f, 0.9f, 0.18f);
            c["components"] = Json::array(
                {Renderer("props/coin", kCoin),
                 {{"type", "AudioSource"}, {"fields", {{"clip", "coin"}, {"playOnAwake", false}}}},
                 // A ball of 0.54 m radius however the coin faces: its spin never leaves a gap
                 // for the vehicle to pass through, and costs the physics nothing.
                 {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 0.6f}}}},
                 {{"type", "coinRoutaion"}},
                 {{"type", "CoinShine"}, {"fields", {{"glint", "/" + entry_.course + "/" + glintName}}}}});
            AddChild(c, CoinSparkle());
            // The glint: a star beside the coin's upper rim on the side the rider comes from, off
            // until CoinShine flashes it (not the coin's child: the coin's spin would turn it away).
            Json glint = Object(glintName, Vec(x + 0.32f, y_ + 1.38f, z - 0.3f));
            glint["components"] = Json::array({Renderer("dressing/glint", kGlint)});
            glint["components"][0]["enabled"] = false;
            glint["components"][0]["fields"]["castShadows"] = false;
            course_["children"].push_back(std::move(glint));
            course_["children"].push_back(std::move(c));
        }
    }

    // The level controller reference of the mode, and the component's Water switch. A stage
    // scene's relay is no level controller: its checkpoints only raise the class-wide flag.
    Json Controller(const char* waterFlag) const {
        Json f = Json::object();
        if (!entry_.stage) f[entry_.water ? "gm1" : "gm"] = entry_.controller;
        f[waterFlag] = entry_.water;
        return f;
    }

    void Checkpoint(Params& p) {
        const float zc = ItemStart(p, Length(p, 6));
        Json c = Object(Name("Checkpoint"), Vec(0, y_, zc));
        c["components"] =
            Json::array({{{"type", "checkpointEnter"}, {"fields", Controller("waterMode")}},
                         {{"type", "AudioSource"}, {"enabled", false}, {"fields", {{"clip", "checkpoint"}}}},
                         BoxTrigger(Vec(kWidth, 4, 1), Vec(0, 2, 0))});
        // Child 0: the marker, an arch with pennants over the road, hidden once the checkpoint is
        // passed.
        Json marker = Object("Marker", Vec(0, 0, 0));
        marker["components"] = Json::array({Renderer("props/checkpoint", kCheckpoint)});
        AddChild(c, std::move(marker));
        checkpoints_["children"].push_back(std::move(c));
    }

    void TimePickup(Params& p) {
        if (entry_.timeNotice.empty())
            p.Fail("a time pickup needs the scene's \"timeNotice\" in the course entry");
        const float x = p.Num("x", 0, -3.5f, 3.5f);
        const float zc = ItemStart(p, Length(p, 6));
        Json t = Object(Name("TimePickup"), Vec(x, y_ + 1.0f, zc));
        Json fields = {{"text", entry_.timeNotice}};
        if (entry_.water) fields["gm"] = entry_.controller;
        t["components"] =
            Json::array({{{"type", "TimerSet"}, {"fields", fields}},
                         {{"type", "SphereCollider"}, {"fields", {{"isTrigger", true}, {"radius", 0.8f}}}}});
        // Child 0: the model, a stopwatch standing on edge.
        AddChild(t, Piece("Model", "props/stopwatch", Vec(0, 0, 0), Vec(1, 1, 1), kTimer, false));
        course_["children"].push_back(std::move(t));
    }

    // A frame over the road for the things that hang or turn above it (decoration, no colliders).
    void Gantry(float zc, float top) {
        Json g = Object(Name("Gantry"), Vec(0, y_, zc));
        for (float x : {-(kWidth / 2 + 0.6f), kWidth / 2 + 0.6f})
            AddChild(g, Piece(x < 0 ? "PostLeft" : "PostRight", "cylinder", Vec(x, top / 2, 0),
                              Vec(0.35f, top, 0.35f), kSteel, false));
        AddChild(g, Piece("Beam", "box", Vec(0, top, 0), Vec(kWidth + 1.6f, 0.35f, 0.35f), kSteel, false));
        course_["children"].push_back(std::move(g));
    }

    // A pivot with an arm and a ball that hurts; `along` swings it along the road (vPendulum).
    Json PendulumObject(Params& p, bool along, float x, float zc, float arm, float ball) {
        const float angle = p.Num("angle", along ? 60 : 90, 5, 90);
        const float speed = p.Num("speed", 1.5f, 0.2f, 6);
        const float phase = p.Num("phase", 0, 0, 1000);
        const float pivotY = y_ + 0.25f + ball + arm;
        Json o = Object(Name(along ? "Swing" : "Pendulum"), Vec(x, pivotY, zc));
        if (along) o["rotation"] = Vec(0, 90, 0);
        o["components"] =
            Json::array({{{"type", along ? "vPendulum" : "Pendulum"},
                          {"fields", {{"angle", angle}, {"speed", speed}, {"startTime", phase}}}}});
        AddChild(o, Piece("Arm", "cylinder", Vec(0, -arm / 2, 0), Vec(0.15f, arm, 0.15f), kSteel, false));
        // The bearing it swings on, under the gantry's beam, turning with the arm.
        Json hub = Piece("Pivot", "cylinder", Vec(0, 0, 0), Vec(0.5f, 0.5f, 0.5f), kBlade, false);
        hub["rotation"] = Vec(90, 0, 0);
        AddChild(o, std::move(hub));
        Json b = Object("Ball", Vec(0, -arm, 0));
        b["tag"] = "NewHurdles";
        b["scale"] = Vec(2 * ball, 2 * ball, 2 * ball);
        b["components"] = Json::array(
            {Renderer("sphere", kBall), {{"type", "SphereCollider"}, {"fields", {{"radius", 0.5f}}}}});
        AddChild(o, std::move(b));
        Gantry(zc, pivotY - y_);
        return o;
    }

    void Pendulum(Params& p) {
        const float x = p.Num("x", 0, -4, 4);
        const float arm = p.Num("arm", 6, 2, 15);
        const float ball = p.Num("ball", 0.7f, 0.2f, 1.5f);
        const float zc = ItemStart(p, Length(p, 12), StretchKind::Gate);
        Json o = PendulumObject(p, false, x, zc, arm, ball);
        const std::string name = o["name"];
        course_["children"].push_back(std::move(o));
        const float reach = arm + ball;
        obstacles_.push_back({{"kind", KindName(ObstacleKind::Pendulum)},
                              {"object", name},
                              {"xMin", x - reach},
                              {"xMax", x + reach},
                              {"zMin", zc - ball},
                              {"zMax", zc + ball},
                              {"yMin", y_},
                              {"yMax", y_ + 0.25f + 2 * ball + arm},
                              {"length", arm},
                              {"radius", ball}});
    }

    void Swing(Params& p) {
        const float x = p.Num("x", 0, -4, 4);
        const float arm = p.Num("arm", 5, 2, 15);
        const float ball = p.Num("ball", 0.7f, 0.2f, 1.5f);
        const float zc = ItemStart(p, Length(p, 14));
        Json o = PendulumObject(p, true, x, zc, arm, ball);
        const float angle = o["components"][0]["fields"]["angle"];
        course_["children"].push_back(std::move(o));
        // It never leaves its lane: a box over the stretch of road it sweeps.
        const float reach = arm * std::sin(angle * 3.14159265f / 180) + ball;
        Static(x - ball, x + ball, zc - reach, zc + reach, y_, y_ + 0.25f + 2 * ball + arm);
    }

    void Bar(Params& p) {
        const float x = p.Num("x", 0, -4, 4);
        const float hub = p.Num("height", 1, 0.3f, 6);
        const float size = p.Num("size", 9, 1, 20);
        const std::string script =
            p.Str("script", "RotatingBar", {"RotatingBar", "Rotate", "Rotation1", "Rotation2"});
        float rate = 15;
        Json fields = Json::object();
        if (script == "RotatingBar") {
            const int speed = p.Int("speed", 45, -720, 720);
            fields = {{"speed", speed}, {"x", 0}, {"y", 0}, {"z", 1}};
            rate = static_cast<float>(speed);
        } else if (script == "Rotate") {
            rate = p.Num("speed", 45, -720, 720);
            fields = {{"yAmount", rate / 10}};
        } else {
            if (p.Has("speed")) p.Fail("speed: Rotation1 and Rotation2 turn at 15 degrees per second");
            rate = script == "Rotation1" ? 15.0f : -15.0f;
        }
        const float zc = ItemStart(p, Length(p, 12), StretchKind::Gate);
        constexpr float thick = 0.4f;
        Json o = Object(Name("Bar"), Vec(x, y_ + hub, zc));
        Json c = {{"type", script}};
        if (!fields.empty()) c["fields"] = fields;
        o["components"] = Json::array({c});
        Json blade = Piece("Blade", "box", Vec(0, 0, 0), Vec(size, thick, thick), kBlade, false);
        blade["tag"] = "NewHurdles";
        AddComponent(blade, {{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
        for (float u : {-0.3f, 0.3f})
            AddChild(blade, Piece(u < 0 ? "StripeLeft" : "StripeRight", "box", Vec(u, 0, 0),
                                  Vec(0.08f, 1.05f, 1.05f), kBlack, false));
        AddChild(o, std::move(blade));
        AddChild(o, Piece("Hub", "cylinder", Vec(0, 0, 0), Vec(0.6f, 0.6f, 0.6f), kSteel, false));
        o["children"].back()["rotation"] = Vec(90, 0, 0);
        const std::string name = o["name"];
        course_["children"].push_back(std::move(o));
        // The post under the hub is solid: riding into it is a crash of its own.
        course_["children"].push_back(
            Piece(Name("Post"), "cylinder", Vec(x, y_ + hub / 2, zc), Vec(0.5f, hub, 0.5f), kSteel));
        Static(x - 0.3f, x + 0.3f, zc - 0.3f, zc + 0.3f, y_, y_ + hub);
        obstacles_.push_back({{"kind", KindName(ObstacleKind::Bar)},
                              {"object", name},
                              {"xMin", x - size / 2},
                              {"xMax", x + size / 2},
                              {"zMin", zc - thick / 2},
                              {"zMax", zc + thick / 2},
                              {"yMin", y_},
                              {"yMax", y_ + hub + size / 2},
                              {"length", size / 2},
                              {"radius", thick / 2},
                              {"rate", rate}});
    }

    void Block(Params& p) {
        const float x = p.Num("x", 2, -4, 4);
        const float s = p.Num("size", 1.6f, 0.5f, 4);
        const float zc = ItemStart(p, Length(p, 10));
        // A framed crate with warning bands, filling the box it collides as.
        Json o = Piece(Name("Block"), "props/block", Vec(x, y_ + s / 2, zc), Vec(s, s, s), kBlock, false);
        o["tag"] = "NewHurdles";
        // Turned to face the rider: Move drives it along its own forward axis.
        o["rotation"] = Vec(0, 180, 0);
        AddComponent(o, {{"type", "BoxCollider"}, {"fields", {{"size", Vec(1, 1, 1)}}}});
        AddComponent(o, {{"type", "Move"}});
        const std::string name = o["name"];
        course_["children"].push_back(std::move(o));
        obstacles_.push_back({{"kind", KindName(ObstacleKind::Block)},
                              {"object", name},
                              {"xMin", x - s / 2},
                              {"xMax", x + s / 2},
                              {"zMin", zc - s / 2},
                              {"zMax", zc + s / 2},
                              {"yMin", y_},
                              {"yMax", y_ + s},
                              {"length", s / 2},
                              {"radius", s / 2}});
    }

    void Belt(Params& p) {
        const float length = Length(p, 20);
        const float scroll = p.Num("scroll", 0.5f, -10, 10);
        Stretch(p, length, StretchKind::Road, cruise_);
        FlushRoad();
        Json o = Piece(Name("Belt"), "box", Vec(0, y_ - kRoadThickness / 2, z_ + length / 2),
                       Vec(kWidth, kRoadThickness, length), kBelt);
        Json& fields = o["components"][0]["fields"];
        fields["material"]["mainTexture"] = "belt";
        fields["material"]["mainTextureScale"] = Json::array({1.0f, std::max(1.0f, length / 4)});
        AddComponent(o, {{"type", "MovingMesh"}, {"fields", {{"Scroll", scroll}, {"renderer", "."}}}});
        course_["children"].push_back(std::move(o));
        Rails(z_, y_, z_ + length, y_);
        z_ += length;
    }

    void Orbit(Params& p) {
        if (orbits_++ > 0)
            p.Fail("one orbit per course: the circling ball finds the course's first bomb, which this "
                   "one would not be");
        const float x = p.Num("x", -2, -4, 4);
        const float radius = p.Num("radius", 1.6f, 0.8f, 4);
        const float zc = ItemStart(p, Length(p, 12));
        // First among the course's objects, so that it is the first bomb the circler finds.
        auto& kids = course_["children"];
        kids.insert(kids.begin(), BombObject(Name("Bomb"), x, zc));
        constexpr float d = 0.7f;
        Json o = Object(Name("Orbiter"), Vec(x + radius, y_ + 0.6f, zc));
        o["tag"] = "NewHurdles";
        o["scale"] = Vec(d, d, d);
        o["components"] = Json::array({Renderer("sphere", kOrbiter),
                                       {{"type", "SphereCollider"}, {"fields", {{"radius", 0.5f}}}},
                                       {{"type", "BomdRotate"}}});
        // The arm it circles on, from the bomb's side out to the ball (turning with the ball, in
        // its unit space).
        const float armLength = (radius - 0.55f) / d;
        Json armPiece = Piece("Arm", "cylinder", Vec(-armLength / 2, 0, 0),
                              Vec(0.12f / d, armLength, 0.12f / d), kSteel, false);
        armPiece["rotation"] = Vec(0, 0, 90);
        AddChild(o, std::move(armPiece));
        kids.insert(kids.begin() + 1, std::move(o));
        const float reach = radius + d / 2;
        Static(x - reach, x + reach, zc - reach, zc + reach, y_, y_ + 1.2f);
    }

    // --- stage pieces -------------------------------------------------------------------------

    void StageOnly(Params& p) const {
        if (!entry_.stage) p.Fail("a stage piece: only stage courses (mode \"stage\") carry it");
    }

    // A call of the stage's result relay when the vehicle enters the volume beside it.
    Json RelayCall(const char* op) const {
        return {{"type", "TriggerEvent"},
                {"fields",
                 {{"onEnter", Json::array({{{"target", entry_.controller}, {"type", "b"}, {"op", op}}})}}}};
    }

    // A scripted course volume (animPlay) with its flags.
    Json Volume(Json flags) const {
        flags["MyCamera"] = entry_.camera;
        flags["gm"] = entry_.controller;
        return {{"type", "animPlay"}, {"fields", std::move(flags)}};
    }

    // An animPlay volume across the road at z, with `flags` (and the scenery animator, if any).
    void VolumeAt(const std::string& name, float z, Json flags, float depth = 2) {
        Json v = Object(Name(name), Vec(0, y_, z));
        AddComponent(v, Volume(std::move(flags)));
        AddComponent(v, BoxTrigger(Vec(kWidth + 2, 4, depth), Vec(0, 2, 0)));
        course_["children"].push_back(std::move(v));
    }

    void Breaker(Params& p) {
        StageOnly(p);
        const int count = p.Int("count", 3, 1, 8);
        const float length = Length(p, 14);
        const float z0 = z_;
        ItemStart(p, length);
        // Low striped humps, drawn only: the drag of the zone is what slows the vehicle, and
        // a wheel ray would read a solid hump as a step.
        for (int i = 0; i < count; ++i) {
            const float z =
                z0 + 2 +
                (length - 4) * (count > 1 ? static_cast<float>(i) / static_cast<float>(count - 1) : 0.5f);
            Json hump = Piece(Name("Breaker"), "box", Vec(0, y_ + 0.04f, z), Vec(kWidth, 0.08f, 0.6f),
                              kBreaker, false);
            for (int s = 0; s < 4; ++s)
                AddChild(hump, Piece("Stripe" + std::to_string(s + 1), "box",
                                     Vec(-0.375f + 0.25f * static_cast<float>(s), 0.02f, 0),
                                     Vec(0.1f, 1.0f, 1.02f), kBlack, false));
            course_["children"].push_back(std::move(hump));
        }
        VolumeAt("SpeedBreaker", z0 + 1, {{"speedBreaker", true}});
        VolumeAt("BreakerEnd", z0 + length - 0.5f, {{"isdrag", true}}, 1);
    }

    void Scenery(Params& p) {
        StageOnly(p);
        const float side = p.Num("side", 1, -1, 1) < 0 ? -1.0f : 1.0f;
        const float length = Length(p, 24);
        const float z0 = z_;
        ItemStart(p, length);
        // The windmill: a tower beside the road and sails on a hub that the Animator turns.
        const std::string mill = Name("Windmill");
        Json tower = Piece(mill, "cylinder", Vec(side * (kWidth / 2 + 7), y_ + 6, z0 + length * 0.4f),
                           Vec(2.4f, 12, 2.4f), kWhite);
        Json hub = Object("Sails", Vec(0, 0.45f, -0.7f));
        hub["components"] =
            Json::array({{{"type", "Animator"},
                          {"enabled", false},
                          {"fields", {{"turn", Vec(0, 0, 360)}, {"duration", 4}, {"loop", true}}}}});
        for (int i = 0; i < 4; ++i) {
            Json sail = Piece("Sail" + std::to_string(i + 1), "box", Vec(0, 0, 0), Vec(0.5f, 4.5f, 0.1f),
                              kBlade, false);
            sail["rotation"] = Vec(0, 0, 90.0f * static_cast<float>(i));
            Json arm = Object("Arm" + std::to_string(i + 1), Vec(0, 0, 0));
            arm["rotation"] = Vec(0, 0, 90.0f * static_cast<float>(i));
            Json blade = Piece("Blade", "box", Vec(0, 0.22f, 0), Vec(0.25f, 0.4f, 0.05f), kBlade, false);
            AddChild(arm, std::move(blade));
            AddChild(hub, std::move(arm));
        }
        AddChild(tower, std::move(hub));
        course_["children"].push_back(std::move(tower));
        VolumeAt("SceneryStart", z0 + 2, {{"Anim", "/" + entry_.course + "/" + mill + "/Sails"}});
        VolumeAt("SceneryEnd", z0 + length - 0.5f, {{"isdrag", true}}, 1);
    }

    void Planes(Params& p) {
        StageOnly(p);
        const int count = p.Int("count", 3, 1, 6);
        const float length = Length(p, 30);
        const float z0 = z_;
        ItemStart(p, length);
        const std::string flight = Name("Flight");
        Json group = Object(flight, Vec(0, y_ + 28, z0 + length + 40));
        group["active"] = false;
        // They fly toward the rider and on over its head, once round.
        group["components"] = Json::array(
            {{{"type", "Animator"}, {"fields", {{"offset", Vec(0, 0, -260)}, {"duration", 12}}}}});
        for (int i = 0; i < count; ++i) {
            const float x = (static_cast<float>(i) - static_cast<float>(count - 1) / 2) * 9;
            const float back = std::fabs(x) * 0.8f;
            Json plane = Piece("Plane" + std::to_string(i + 1), "capsule", Vec(x, 0, back),
                               Vec(1.2f, 1.2f, 7), kSteel, false);
            plane["rotation"] = Vec(90, 0, 0);
            Json wings = Piece("Wings", "box", Vec(0, 0, 0), Vec(7, 0.12f, 0.18f), kWhite, false);
            AddChild(plane, std::move(wings));
            AddChild(group, std::move(plane));
        }
        course_["children"].push_back(std::move(group));
        Json v = Object(Name("PlanesVolume"), Vec(0, y_, z0 + 1));
        AddComponent(
            v, {{"type", "planesAnim"}, {"fields", {{"plane_next", "/" + entry_.course + "/" + flight}}}});
        AddComponent(v, BoxTrigger(Vec(kWidth + 2, 4, 2), Vec(0, 2, 0)));
        course_["children"].push_back(std::move(v));
    }

    void SideCam(Params& p) {
        StageOnly(p);
        const float length = Length(p, 24);
        const float z0 = z_;
        ItemStart(p, length);
        // Beside the road and ahead of the rider, looking back along the segment; above the ride
        // camera in depth, so it is the picture while it stands.
        const std::string name = Name("SideCamera");
        Json cam = Object(name, Vec(-(kWidth / 2 + 9), y_ + 4, z0 + length * 0.7f));
        const Vector3 look =
            Quaternion::LookRotation(Vector3(kWidth / 2 + 9, -3.0f, -length * 0.5f)).eulerAngles();
        cam["rotation"] = Vec(look.x, look.y, look.z);
        cam["components"] = Json::array(
            {{{"type", "Camera"}, {"fields", {{"depth", 1}, {"fieldOfView", 55}, {"farClipPlane", 1500}}}}});
        course_["children"].push_back(std::move(cam));
        Json v = Object(Name("CameraCut"), Vec(0, y_, z0 + length - 1));
        AddComponent(
            v, {{"type", "changeToRccCam"},
                {"fields", {{"rccCaaam", entry_.camera}, {"sideCam", "/" + entry_.course + "/" + name}}}});
        AddComponent(v, BoxTrigger(Vec(kWidth + 2, 4, 2), Vec(0, 2, 0)));
        course_["children"].push_back(std::move(v));
    }

    // The course's sky: its sun, sky colour and, in the rain, the drops along the road (added
    // once the road's length is known, in Emit).
    void Weather(const Json& w) {
        if (!w.is_string() || (w != "day" && w != "night" && w != "rain"))
            throw CourseError{label_ + ": weather: expected \"day\", \"night\" or \"rain\", got " + w.dump()};
        weather_ = w.get<std::string>();
        // A night is moonlit: a dim blue light from a low moon, little from the sky round it, and the
        // far road fading into a dark blue horizon. The rain is overcast grey with a close fog.
        struct Look {
            Json sun, background, ambientSky, ambientGround;
            float intensity;
        };
        const auto rgba = [](float r, float g, float b) { return Json::array({r, g, b, 1}); };
        const Look look =
            weather_ == "night"  ? Look{Vec(0.5f, 0.6f, 0.95f), rgba(0.02f, 0.03f, 0.08f),
                                       rgba(0.18f, 0.21f, 0.36f), rgba(0.06f, 0.065f, 0.1f), 0.45f}
            : weather_ == "rain" ? Look{Vec(0.7f, 0.74f, 0.8f), rgba(0.38f, 0.42f, 0.48f),
                                        rgba(0.36f, 0.39f, 0.44f), rgba(0.17f, 0.17f, 0.17f), 0.5f}
                                 : Look{Vec(1, 0.96f, 0.88f), rgba(0.55f, 0.75f, 0.95f),
                                        rgba(0.42f, 0.46f, 0.52f), rgba(0.22f, 0.20f, 0.18f), 0.95f};
        Json sky = Object("Sky", Vec(0, 0, 0));
        sky["rotation"] = weather_ == "night" ? Vec(25, 60, 0) : Vec(50, -30, 0);
        sky["components"] = Json::array(
            {{{"type", "Light"},
              {"fields", {{"type", "Directional"}, {"color", look.sun}, {"intensity", look.intensity}}}},
             {{"type", "Environment"},
              {"fields",
               {{"background", look.background},
                {"ambientSky", look.ambientSky},
                {"ambientGround", look.ambientGround}}}}});
        if (weather_ != "day")
            sky["components"].push_back(
                {{"type", "Sky"},
                 {"fields", weather_ == "night" ? Json{{"zenithColor", rgba(0.01f, 0.015f, 0.05f)},
                                                       {"horizonColor", rgba(0.07f, 0.09f, 0.18f)},
                                                       {"groundColor", rgba(0.03f, 0.035f, 0.06f)},
                                                       {"sunColor", rgba(0.85f, 0.9f, 1.0f)},
                                                       {"sunSize", 1.6f},
                                                       {"fogStart", 50},
                                                       {"fogEnd", 420}}
                                                : Json{{"zenithColor", rgba(0.3f, 0.33f, 0.38f)},
                                                       {"horizonColor", rgba(0.46f, 0.49f, 0.53f)},
                                                       {"groundColor", rgba(0.3f, 0.32f, 0.34f)},
                                                       {"sunColor", rgba(0.5f, 0.52f, 0.55f)},
                                                       {"sunSize", 0.5f},
                                                       {"fogStart", 30},
                                                       {"fogEnd", 320}}}});
        course_["children"].push_back(std::move(sky));
    }

    // Rain: emitters along the road, each a patch of falling drops.
    void Rain() {
        for (float z = -10; z < z_ + 20; z += 20) {
            Json drops = Object(Name("Rain"), Vec(0, 11, z));
            drops["components"] = Json::array({{{"type", "ParticleSystem"},
                                                {"fields",
                                                 {{"loop", true},
                                                  {"emissionRate", 220},
                                                  {"burstCount", 0},
                                                  {"maxParticles", 300},
                                                  {"startLifetime", 1.6f},
                                                  {"startSpeed", 0.5f},
                                                  {"startSize", 0.035f},
                                                  {"endSize", 0.035f},
                                                  {"startColor", Json::array({0.8f, 0.86f, 0.95f, 0.55f})},
                                                  {"endColor", Json::array({0.8f, 0.86f, 0.95f, 0.4f})},
                                                  {"gravityModifier", 1.0f},
                                                  {"coneAngle", 0},
                                                  {"radius", 10},
                                                  // Streaks a few centimetres wide, as long as
                                                  // the drop falls in a twentieth of a second.
                                                  {"blend", "Alpha"},
                                                  {"noise", 0},
                                                  {"stretch", 0.05f}}}}});
            course_["children"].push_back(std::move(drops));
        }
    }

    void Finish(Params& p) {
        std::string kind;
        if (p.HasText()) {
            kind = p.Text();
            if (kind != "zone" && kind != "trigger") p.Fail("expected \"zone\" or \"trigger\"");
        } else {
            if (!p.Has("kind")) p.Fail("needs \"kind\": \"zone\" or \"trigger\"");
            kind = p.Str("kind", "", {"zone", "trigger"});
        }
        const float length = p.HasText() ? 30.0f : p.Num("length", 30, 12, 200);
        Stretch(p, length, StretchKind::Finish, std::min(cruise_, 12.0f));
        finishZ_ = z_ + 2;
        // The volume: 8 m deep from 2 m past the segment's start.
        const float zc = z_ + 6;
        Json f = Object(kind == "zone" ? "Finish" : "FinishLine", Vec(0, y_, zc));
        if (entry_.stage) {
            f["components"] =
                Json::array({RelayCall("levelComplete"), BoxTrigger(Vec(kWidth, 4, 8), Vec(0, 2, 0))});
        } else if (kind == "zone") {
            f["tag"] = "Finish";
            f["components"] = Json::array({BoxTrigger(Vec(kWidth, 4, 8), Vec(0, 2, 0))});
        } else {
            Json fields = Json::object();
            fields[entry_.water ? "gm1" : "gm"] = entry_.controller;
            fields["iswaterlevel"] = entry_.water;
            f["components"] = Json::array({{{"type", "LevelComplete"}, {"fields", fields}},
                                           BoxTrigger(Vec(kWidth, 4, 8), Vec(0, 2, 0))});
            // Child 0: the finish effect, off until the vehicle rides in.
            Json effect = Object("FinishEffect", Vec(0, 2, 0));
            effect["active"] = false;
            effect["components"] =
                Json::array({{{"type", "ParticleSystem"}, {"fields", {{"preset", "Confetti"}}}}});
            AddChild(f, std::move(effect));
        }
        // The arch: two posts and a chequered banner over the line where the volume begins.
        for (float x : {-(kWidth / 2 + 0.5f), kWidth / 2 + 0.5f})
            AddChild(f, Piece(x < 0 ? "PostLeft" : "PostRight", "box", Vec(x, 2.5f, -4), Vec(0.4f, 5, 0.4f),
                              kWhite, false));
        // Two rows of 0.4 m squares (the texture holds eight a side).
        Json banner = Piece("Banner", "box", Vec(0, 5, -4), Vec(kWidth + 0.9f, 0.8f, 0.2f), kWhite, false);
        Textured(banner, "chequer", (kWidth + 0.9f) / 3.2f, 0.25f);
        AddChild(f, std::move(banner));
        course_["children"].push_back(std::move(f));
        Road(length);
        // Nothing stops a stage's vehicle at the line: a wall across the road's end keeps a
        // throttle held past the finish on the course instead of falling off its end.
        if (entry_.stage) {
            Json wall = Piece("EndWall", "box", Vec(0, y_ + kEndWallHeight / 2, z_ + kEndWallDepth / 2),
                              Vec(kWidth + 2, kEndWallHeight, kEndWallDepth), kSteel);
            course_["children"].push_back(std::move(wall));
        }
        finished_ = true;
    }

    const CourseGenerator::Entry& entry_;
    std::string label_;
    Json course_, checkpoints_;
    std::vector<Level> levels_;
    std::vector<StretchRec> stretches_;
    Json obstacles_ = Json::array();
    std::map<std::string, int> counts_;
    float cruise_ = 15;
    float z_ = 0, y_ = 0;
    bool runOpen_ = false;
    float runStart_ = 0, runY_ = 0;
    int roads_ = 0;
    int orbits_ = 0;
    float lipHeight_ = 0;
    float finishZ_ = 0;
    bool finished_ = false;
    std::string weather_;
};

// ---------------------------------------------------------------------------------------------
// 7. The doors

std::string NeedString(const Json& entry, const char* key, std::string& out, bool required) {
    if (!entry.contains(key)) return required ? std::string("needs \"") + key + "\"" : std::string();
    if (!entry[key].is_string() || entry[key].get<std::string>().empty())
        return std::string(key) + ": expected a non-empty string";
    out = entry[key].get<std::string>();
    return {};
}

} // namespace

Status CourseGenerator::ReadEntry(const Json& entry, Entry& out) {
    if (!entry.is_object()) return Status::Fail("expected an object");
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        static const char* known[] = {"generate", "file",       "course",     "checkpoints",
                                      "mode",     "controller", "timeNotice", "camera"};
        bool ok = it.key().rfind("//", 0) == 0;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) return Status::Fail("unknown key \"" + it.key() + "\"");
    }
    Entry e;
    std::string mode;
    for (auto [key, field] : {std::pair{"file", &e.file}, std::pair{"course", &e.course},
                              std::pair{"controller", &e.controller}, std::pair{"mode", &mode}})
        if (std::string err = NeedString(entry, key, *field, true); !err.empty()) return Status::Fail(err);
    // A stage course keeps its checkpoints inside it.
    if (std::string err = NeedString(entry, "checkpoints", e.checkpoints, mode != "stage"); !err.empty())
        return Status::Fail(err);
    if (mode == "stage" && e.checkpoints.empty()) e.checkpoints = e.course + "Checkpoints";
    if (std::string err = NeedString(entry, "timeNotice", e.timeNotice, false); !err.empty())
        return Status::Fail(err);
    if (std::string err = NeedString(entry, "camera", e.camera, false); !err.empty())
        return Status::Fail(err);
    if (mode != "sky" && mode != "water" && mode != "stage")
        return Status::Fail("mode: expected \"sky\", \"water\" or \"stage\", got \"" + mode + "\"");
    e.water = mode == "water";
    e.stage = mode == "stage";
    if (e.stage && e.camera.empty())
        return Status::Fail("a stage course needs \"camera\": the ride camera's object");
    if (!e.stage && !e.camera.empty()) return Status::Fail("\"camera\" belongs to stage courses");
    for (const std::string* name : {&e.course, &e.checkpoints})
        if (name->find('/') != std::string::npos)
            return Status::Fail("object names may not hold '/': \"" + *name + "\"");
    if (e.course == e.checkpoints)
        return Status::Fail("the course and its checkpoint set need different names");
    out = std::move(e);
    return {};
}

Status CourseGenerator::Build(const Json& course, const Entry& entry, const std::string& label,
                              Json& objectsOut) {
    try {
        Builder b(entry, label);
        b.Run(course);
        Json out = Json::array();
        b.Emit(out);
        for (Json& o : out)
            objectsOut.push_back(std::move(o));
        return {};
    } catch (const CourseError& e) {
        return Status::Fail(e.what);
    } catch (const Json::exception& e) {
        return Status::Fail(label + ": " + e.what());
    }
}

Status CourseGenerator::Expand(const Json& entry, const std::string& contentDir, Json& objectsOut) {
    Entry e;
    if (Status s = ReadEntry(entry, e); !s) return s;
    std::string path;
    if (std::string err = ContentPath(contentDir, e.file, path); !err.empty()) return Status::Fail(err);
    Json doc;
    if (std::string err = ReadContentJson(path, doc); !err.empty())
        return Status::Fail(e.file + ": " +
                            (err.rfind("cannot open", 0) == 0 ? "cannot open the course file" : err));
    return Build(doc, e, e.file, objectsOut);
}

Status CourseGenerator::Roots(const Json& entry, const std::string& contentDir,
                              std::vector<std::string>& names) {
    Entry e;
    if (Status s = ReadEntry(entry, e); !s) return s;
    if (!std::filesystem::is_regular_file(std::filesystem::path(contentDir) / e.file))
        return Status::Fail(e.file + ": cannot open the course file");
    // A stage course is one root, its checkpoints inside it.
    names = e.stage ? std::vector<std::string>{e.course} : std::vector<std::string>{e.course, e.checkpoints};
    return {};
}

void CourseGenerator::Register(const std::string& contentDir) {
    SceneLoader::RegisterGenerator(
        "course", [contentDir](const Json& entry, Json& out) { return Expand(entry, contentDir, out); },
        [contentDir](const Json& entry, std::vector<std::string>& names) {
            return Roots(entry, contentDir, names);
        });
}

float CourseGenerator::TakeoffSpeed(float height, float length, float gap, float landing) {
    const float theta = std::atan2(height, std::max(length, 0.1f));
    // The centre of the bike must carry past the gap by a wheelbase and a bit, so that both wheels
    // come down on road.
    const float need = gap + 2.0f;
    auto reach = [&](float v) {
        const float vy = v * std::sin(theta), vx = v * std::cos(theta);
        const float disc = vy * vy - 2 * kGravity * landing;
        if (disc < 0) return 0.0f; // never comes up to a landing above it
        const float t = (vy + std::sqrt(disc)) / kGravity;
        return vx * t;
    };
    float lo = 0.5f, hi = 60;
    if (reach(hi) < need) return 40; // not jumpable; the best the rider can do
    for (int i = 0; i < 40; ++i) {
        const float mid = (lo + hi) / 2;
        (reach(mid) >= need ? hi : lo) = mid;
    }
    // The climb up the wedge costs speed (energy into height); then a margin for the bike not
    // leaving along the wedge's exact line.
    const float atLip = hi;
    const float in = std::sqrt(atLip * atLip + 2 * kGravity * std::max(0.0f, height));
    return std::min(40.0f, in * 1.15f + 1.0f);
}

} // namespace rb
