/*
 * Expands two kinds of scene-file entry into plain object entries: objects from a shared file with
 * variables filled in, and bikes built from a settings list. Each generator rejects keys it does
 * not know, resolves its "file" against the content directory, reads it and hands the finished
 * objects back through `out`. Problems travel up as text, with an empty string for success, and
 * become a failed Status in the generator. Registration ties both generators to one content
 * directory.
 */
#include "app/content/ContentGenerators.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/bike/BikeBuilder.h"
#include "platform/bike/BikeSettings.h"
#include "platform/core/ContentFile.h"
#include "platform/core/SceneLoader.h"

namespace rb {
namespace {

// Puts the path in front of the reader's message, so that an error names the included file and not
// just the scene that asked for it.
std::string ReadJsonFile(const std::string& path, Json& out) {
    if (std::string e = ReadContentJson(path, out); !e.empty()) return path + ": " + e;
    return {};
}

// Replaces ${name} in every string of `v`, keys included. A string that is nothing but one
// ${name} takes the value as it is (a number stays a number); inside a longer string a number is
// written as in JSON.
bool HasVariable(const std::string& s) {
    // Looks for the opening mark only. A string with "${" but no closing brace passes this test
    // and is then reported by Substitute as unterminated.
    return s.find("${") != std::string::npos;
}

// Works in place and recursively, stopping at the first error. After an error `v` may be partly
// replaced, so a caller has to discard it, as Include does with its copy.
std::string Substitute(Json& v, const Json& vars) {
    if (v.is_string()) {
        // Most strings of a prefab name no variable: they stay as they are, uncopied.
        if (!HasVariable(v.get_ref<const std::string&>())) return {};
        std::string s = v.get<std::string>();
        std::string out;
        for (std::size_t i = 0; i < s.size();) {
            // At the last character compare sees one character only, so a "$" that ends the string
            // is copied as ordinary text.
            if (s.compare(i, 2, "${") == 0) {
                const std::size_t end = s.find('}', i + 2);
                if (end == std::string::npos) return "unterminated ${ in \"" + s + "\"";
                const std::string name = s.substr(i + 2, end - i - 2);
                // A variable that holds a bool, null, list or object is refused just like a
                // missing one, even where it would replace the whole string.
                if (!vars.contains(name) || !(vars[name].is_string() || vars[name].is_number()))
                    return "no value for ${" + name + "} (give it in \"vars\" or the table)";
                const Json& value = vars[name];
                // With x = -522, "${x}" has its brace at 3 and size 4, so the field becomes the
                // number -522. "Pos ${x}" starts its variable at 4 and becomes the string "Pos
                // -522".
                if (i == 0 && end + 1 == s.size()) {
                    v = value;
                    return {};
                }
                out += value.is_string() ? value.get<std::string>() : value.dump();
                // Goes on behind the closing brace of the source string. The inserted text is not
                // scanned again, so a "${" inside a value stays as it is.
                i = end + 1;
            } else {
                out += s[i++];
            }
        }
        v = out;
        return {};
    }
    if (v.is_array()) {
        for (Json& x : v)
            if (std::string e = Substitute(x, vars); !e.empty()) return e;
        return {};
    }
    if (v.is_object()) {
        bool keyVariables = false;
        for (auto it = v.begin(); it != v.end() && !keyVariables; ++it)
            keyVariables = HasVariable(it.key());
        // Without variables in the keys the values can be changed in place. A key cannot be
        // altered inside a JSON object, so one variable key means building the object anew.
        if (!keyVariables) {
            for (auto it = v.begin(); it != v.end(); ++it)
                if (std::string e = Substitute(it.value(), vars); !e.empty()) return e;
            return {};
        }
        Json copy = Json::object();
        for (auto it = v.begin(); it != v.end(); ++it) {
            Json key = it.key();
            if (std::string e = Substitute(key, vars); !e.empty()) return e;
            // With n = 3 the key "${n}" turns into the number 3 and is refused here, while
            // "Level${n}" becomes "Level3" and passes.
            if (!key.is_string()) return "a key must stay a string: \"" + it.key() + "\"";
            Json value = it.value();
            if (std::string e = Substitute(value, vars); !e.empty()) return e;
            // When two keys become equal after replacement, the one visited later overwrites the
            // earlier.
            copy[key.get<std::string>()] = std::move(value);
        }
        v = std::move(copy);
    }
    return {};
}

// The rows of an include's table, each as the variables it adds: [{}] without a table.
std::string TableRows(const Json& entry, std::vector<Json>& rows) {
    // No table means one row without variables, so the file is included once. An empty "rows" list
    // is different: it gives no rows and so no objects.
    if (!entry.contains("columns") && !entry.contains("rows")) {
        rows.assign(1, Json::object());
        return {};
    }
    // If only one of the two keys is given, the other reads as null, and the array check below
    // reports it.
    const Json& columns = entry.value("columns", Json());
    const Json& table = entry.value("rows", Json());
    if (!columns.is_array() || !table.is_array()) return "a table needs \"columns\" and \"rows\" (arrays)";
    for (const Json& c : columns)
        if (!c.is_string()) return "columns: expected names, got " + JsonExcerpt(c);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const Json& row = table[i];
        if (!row.is_array() || row.size() != columns.size())
            return "rows[" + std::to_string(i) + "]: expected " + std::to_string(columns.size()) + " values";
        Json vars = Json::object();
        // Columns ["n", "x"] with the row [1, -522] give {"n": 1, "x": -522}. The size check above
        // keeps row[c] in range.
        for (std::size_t c = 0; c < columns.size(); ++c)
            vars[columns[c].get<std::string>()] = row[c];
        rows.push_back(std::move(vars));
    }
    return {};
}

// `path` is meant for use only when the returned message is empty.
std::string FileOf(const Json& entry, const std::string& contentDir, std::string& path) {
    if (!entry.contains("file") || !entry["file"].is_string())
        return "needs a \"file\" relative to the content";
    return ContentPath(contentDir, entry["file"].get<std::string>(), path);
}

// Reads the file once and makes a set of objects per table row. Unknown keys fail, so a misspelled
// "vars" is reported under its own name.
Status Include(const std::string& contentDir, const Json& entry, Json& out) {
    for (auto it = entry.begin(); it != entry.end(); ++it)
        if (it.key() != "generate" && it.key() != "file" && it.key() != "vars" && it.key() != "columns" &&
            it.key() != "rows")
            return Status::Fail("unknown key '" + it.key() + "'");
    std::string path;
    if (std::string e = FileOf(entry, contentDir, path); !e.empty()) return Status::Fail(e);
    Json doc;
    if (std::string e = ReadJsonFile(path, doc); !e.empty()) return Status::Fail(e);
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array())
        return Status::Fail(path + ": expected {\"objects\": [...]}");
    const Json vars = entry.value("vars", Json::object());
    if (!vars.is_object()) return Status::Fail("\"vars\" must be an object of strings and numbers");
    std::vector<Json> rows;
    if (std::string e = TableRows(entry, rows); !e.empty()) return Status::Fail(e);
    Json all = Json::array();
    for (const Json& row : rows) {
        Json rowVars = vars;
        // A row's value wins over one of the same name in "vars": n = 5 there and n = 1 in the row
        // gives 1.
        rowVars.update(row);
        // Each row needs a fresh copy, because Substitute overwrites the placeholders. Working on
        // `doc` itself would give later rows the first row's values.
        Json objects = doc["objects"];
        if (std::string e = Substitute(objects, rowVars); !e.empty()) return Status::Fail(path + ": " + e);
        for (Json& o : objects)
            all.push_back(std::move(o));
    }
    // Assigned only once every row has succeeded, so a failed include leaves `out` as it was.
    out = std::move(all);
    return {};
}

// The parts of a ride bike that make it drive: its body and colliders, the motorbike package's
// scripts, the siren. A garage model without them sits still on its turntable.
bool DrivesTheBike(const Json& component) {
    const std::string type = component.value("type", std::string());
    static const char* driving[] = {"Rigidbody",    "BikeControl", "BikeAnimation",
                                    "PoliceLights", "AudioSource", "EngineSound"};
    for (const char* d : driving)
        if (type == d) return true;
    // Matches the ending, so "BoxCollider" (11 characters, compared from 3) counts. The length
    // test keeps the subtraction from wrapping below zero on short names; a type called just
    // "Collider" does not match.
    return type.size() > 8 && type.compare(type.size() - 8, 8, "Collider") == 0;
}

// Turns a ride bike entry into a display model: the same meshes, nothing that drives, rides or
// is found as the player, and no camera viewpoints.
void MakeDisplayModel(Json& object, bool root) {
    // Only the root loses its tag and its CameraView children. Objects further down are stripped
    // of their driving components alone.
    if (root) object.erase("tag");
    if (object.contains("components")) {
        Json kept = Json::array();
        for (Json& c : object["components"])
            if (!DrivesTheBike(c)) kept.push_back(std::move(c));
        object["components"] = std::move(kept);
    }
    if (object.contains("children")) {
        Json kept = Json::array();
        for (Json& child : object["children"]) {
            if (root && child.value("name", std::string()).rfind("CameraView", 0) == 0) continue;
            MakeDisplayModel(child, false);
            kept.push_back(std::move(child));
        }
        object["children"] = std::move(kept);
    }
}

// Every check comes before the first object is added, so an entry that fails adds no vehicles to
// `out`.
Status Vehicles(const std::string& contentDir, const Json& entry, Json& out) {
    for (auto it = entry.begin(); it != entry.end(); ++it) {
        static const char* known[] = {"generate", "file",       "prefix",   "active",
                                      "display",  "components", "children", "only"};
        bool ok = false;
        for (const char* k : known)
            ok = ok || it.key() == k;
        if (!ok) return Status::Fail("unknown key '" + it.key() + "'");
    }
    std::string path;
    if (std::string e = FileOf(entry, contentDir, path); !e.empty()) return Status::Fail(e);
    std::vector<BikeSettings> bikes;
    if (Status s = LoadBikeSettings(path, bikes); !s) return s;
    const std::string prefix = entry.value("prefix", std::string("Vehicle"));
    const Json extraComponents = entry.value("components", Json::array());
    const Json extraChildren = entry.value("children", Json::array());
    if (!extraComponents.is_array() || !extraChildren.is_array())
        return Status::Fail("\"components\" and \"children\" must be arrays");
    if (entry.contains("active") && !entry["active"].is_boolean())
        return Status::Fail("active: expected a bool");
    // The type is tested before the read below, since value() throws when the stored type cannot
    // be converted.
    if (entry.contains("display") && !entry["display"].is_boolean())
        return Status::Fail("display: expected a bool");
    const bool display = entry.value("display", false);
    // "only": one vehicle of the list, by index (a scene that shows a single bike).
    std::size_t first = 0, last = bikes.size();
    if (entry.contains("only")) {
        // With 6 bikes, "only": 5 gives the range 5 to 6, one vehicle, and "only": 6 fails. With
        // an empty list no index is accepted.
        if (!entry["only"].is_number_integer() || entry["only"].get<int>() < 0 ||
            entry["only"].get<std::size_t>() >= bikes.size())
            return Status::Fail("only: expected a vehicle index below " + std::to_string(bikes.size()));
        first = entry["only"].get<std::size_t>();
        last = first + 1;
    }
    for (std::size_t i = first; i < last; ++i) {
        // The name uses the index in the full list, so "only": 2 makes "Vehicle2" and not
        // "Vehicle0".
        Json bike = BikeEntry(bikes[i], prefix + std::to_string(i));
        if (display) MakeDisplayModel(bike, /*root=*/true);
        if (entry.contains("active")) bike["active"] = entry["active"];
        // Appends a copy per vehicle. If the bike has no "components" yet, the lookup creates a
        // null that push_back turns into an array.
        for (const Json& c : extraComponents)
            bike["components"].push_back(c);
        for (const Json& c : extraChildren)
            bike["children"].push_back(c);
        out.push_back(std::move(bike));
    }
    return {};
}

} // namespace

// The lambdas hold their own copy of the directory, because they are called long after the
// caller's string may be gone.
void RegisterContentGenerators(const std::string& contentDir) {
    SceneLoader::RegisterGenerator(
        "include", [contentDir](const Json& entry, Json& out) { return Include(contentDir, entry, out); });
    SceneLoader::RegisterGenerator(
        "vehicles", [contentDir](const Json& entry, Json& out) { return Vehicles(contentDir, entry, out); });
}

} // namespace rb
