/*
 * Turns the garage's JSON text into a list of vehicle settings and copies the tuning of one into a
 * controller and its body. Loading reads the file and hands its text to the parser, which checks
 * entries in order and stops at the first fault. Failures come back as a Status naming the place,
 * and the caller's list is replaced only once every entry has passed.
 */
#include "platform/bike/BikeSettings.h"

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/core/ContentFile.h"
#include <sstream>

#include "platform/bike/BikeControl.h"
#include "platform/physics/Rigidbody.h"

namespace rb {

namespace {
// Returns an empty string on success and the fault's text otherwise; out is written only on
// success, so a default survives a failed read. Both bounds are allowed.
std::string ReadNumber(const nlohmann::json& e, const char* key, float lo, float hi, float& out) {
    if (!e.contains(key)) return std::string("missing \"") + key + "\"";
    const auto& v = e[key];
    if (!v.is_number()) return std::string("\"") + key + "\" must be a number, got " + JsonExcerpt(v);
    const float x = v.get<float>();
    // Written as a negated in-range test so that a NaN, which fails every comparison, is refused
    // too.
    if (!(x >= lo && x <= hi))
        return std::string("\"") + key + "\" must be within " + std::to_string(lo) + " .. " +
               std::to_string(hi) + ", got " + JsonExcerpt(v);
    out = x;
    return {};
}
} // namespace

Status ParseBikeSettings(const std::string& text, std::vector<BikeSettings>& out) {
    nlohmann::json doc;
    if (std::string e = ParseJson(text, doc); !e.empty()) return Status::Fail(e);
    if (!doc.is_object() || !doc.contains("bikes") || !doc["bikes"].is_array())
        return Status::Fail("expected {\"bikes\": [...]}");
    // Entries gather in a local list, so a fault in a later one leaves out as it was.
    std::vector<BikeSettings> bikes;
    for (std::size_t i = 0; i < doc["bikes"].size(); ++i) {
        const auto& e = doc["bikes"][i];
        const std::string where = "bikes[" + std::to_string(i) + "]: ";
        if (!e.is_object()) return Status::Fail(where + "expected an object");
        BikeSettings s;
        if (!e.contains("name") || !e["name"].is_string()) return Status::Fail(where + "missing \"name\"");
        s.name = e["name"].get<std::string>();
        // These four are required. Each tuple carries the address of a member of this entry's s,
        // so a passing value lands there directly.
        for (auto [key, lo, hi, field] :
             {std::tuple{"topSpeed", 10.0f, 400.0f, &s.topSpeed},
              std::tuple{"acceleration", 0.5f, 30.0f, &s.acceleration},
              std::tuple{"mass", 20.0f, 2000.0f, &s.mass}, std::tuple{"boost", 0.0f, 30.0f, &s.boost}})
            if (auto err = ReadNumber(e, key, lo, hi, *field); !err.empty())
                return Status::Fail(where + s.name + ": " + err);
        if (e.contains("policeLights")) {
            if (!e["policeLights"].is_boolean())
                return Status::Fail(where + s.name + ": \"policeLights\" must be true or false");
            s.policeLights = e["policeLights"].get<bool>();
        }
        // Leaving the key out is how an entry says it has no model; an empty name is an error.
        if (e.contains("model")) {
            if (!e["model"].is_string() || e["model"].get<std::string>().empty())
                return Status::Fail(where + s.name + ": \"model\" must be a model's name");
            s.model = e["model"].get<std::string>();
        }
        // The arrays decay to pointers inside the tuples, so field points into s and writing
        // through it fills the entry itself.
        for (auto [key, field, lo, hi] :
             {std::tuple{"paint", s.paint, 0.0f, 1.0f}, std::tuple{"seat", s.seat, -3.0f, 3.0f},
              std::tuple{"pegs", s.pegs, -3.0f, 3.0f}, std::tuple{"grips", s.grips, -3.0f, 3.0f}}) {
            if (!e.contains(key)) continue;
            const auto& v = e[key];
            bool ok = v.is_array() && v.size() == 3;
            // The loop stops at the first bad element, and is_number comes before get, which would
            // throw on a string or null.
            for (std::size_t k = 0; ok && k < 3; ++k)
                ok = v[k].is_number() && v[k].get<float>() >= lo && v[k].get<float>() <= hi;
            if (!ok)
                return Status::Fail(where + s.name + ": \"" + key + "\" must be three numbers within " +
                                    std::to_string(lo) + " .. " + std::to_string(hi) + ", got " +
                                    JsonExcerpt(v));
            for (std::size_t k = 0; k < 3; ++k)
                field[k] = v[k].get<float>();
        }
        // The truck's wider default is set before "width" is read, so an explicit width wins
        // wherever the keys stand in the JSON: a truck with "width": 2.5 gets 2.5, one without
        // gets 2.2.
        if (e.contains("truck")) {
            if (!e["truck"].is_boolean())
                return Status::Fail(where + s.name + ": \"truck\" must be true or false");
            s.truck = e["truck"].get<bool>();
            if (s.truck) s.width = 2.2f;
        }
        if (e.contains("width"))
            if (auto err = ReadNumber(e, "width", 0.2f, 3.0f, s.width); !err.empty())
                return Status::Fail(where + s.name + ": " + err);
        bikes.push_back(std::move(s));
    }
    // Replaces whatever out held instead of adding to it; an empty "bikes" array succeeds and
    // leaves out empty.
    out = std::move(bikes);
    return {};
}

Status LoadBikeSettings(const std::string& path, std::vector<BikeSettings>& out) {
    std::string text;
    if (std::string e = ReadContentFile(path, text); !e.empty())
        return Status::Fail(path + ": cannot be read (" + e + ")");
    return ParseBikeSettings(text, out).Within(path + ": ");
}

// Speeds are copied unconverted, as both sides use the speed figure: a topSpeed of 95 becomes
// about 35.2 m/s only in drive::TopSpeed. The boost value sets the extra acceleration alone;
// boostSpeed, boostDrain and boostRefill keep what the controller already had.
void ApplyBikeSettings(const BikeSettings& s, BikeControl& control, Rigidbody& body) {
    control.bikeSetting.maxSpeed = s.topSpeed;
    control.bikeSetting.acceleration = s.acceleration;
    control.bikeSetting.boostAcceleration = s.boost;
    body.mass = s.mass;
}

} // namespace rb
