/*
 * Keeps settings in two JSON objects, defaults and the player's changes, and answers each lookup
 * from the player's first. Load resets both and reads them from their files; each setter then
 * changes the player's object and writes it out whole at once. The defaults are never written
 * back.
 */
#include "platform/store/Settings.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "platform/core/Debug.h"

namespace rb {
namespace {

using Json = nlohmann::json;

struct State {
    Json defaults = Json::object();
    // Only what the player changed, so that new defaults still reach values never touched.
    Json player = Json::object();
    std::string playerFile;
};

State& state() {
    static State s;
    return s;
}

enum class Read { Missing, Bad, Ok };

// `out` may be overwritten even when the result is Bad, so callers should use it only on Ok.
Read ReadObject(const std::string& path, Json& out) {
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) return Read::Missing;
    std::ifstream in(path);
    if (!in) {
        Debug::LogError("settings: cannot read " + path);
        return Read::Bad;
    }
    std::stringstream text;
    text << in.rdbuf();
    // The false argument turns off exceptions: a syntax error yields a discarded value, which the
    // next test catches along with valid JSON that is no object, such as an array.
    out = Json::parse(text.str(), nullptr, false);
    if (out.is_discarded() || !out.is_object()) {
        Debug::LogError("settings: " + path + " is not a JSON object; its values are not used");
        return Read::Bad;
    }
    return Read::Ok;
}

void Write() {
    const State& s = state();
    // Without a player file, changes last only in memory.
    if (s.playerFile.empty()) return;
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path file(s.playerFile);
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    // Written beside it and renamed over it, so that a crash mid-write leaves the old file whole.
    const fs::path temp = file.string() + ".tmp";
    {
        std::ofstream out(temp, std::ios::trunc);
        out << s.player.dump(2) << '\n';
        if (!out) {
            Debug::LogError("settings: cannot write " + temp.string());
            return;
        }
    }
    fs::rename(temp, file, ec);
    if (ec) Debug::LogError("settings: cannot write " + file.string() + ": " + ec.message());
}

const Json* Find(std::string_view key) {
    // The first layer holding the key wins whatever its type. If the player's value is the number
    // 1 and the default is true, GetBool returns its fallback, not true.
    for (const Json* layer : {&state().player, &state().defaults}) {
        auto it = layer->find(key);
        if (it != layer->end()) return &*it;
    }
    return nullptr;
}

} // namespace

bool Settings::GetBool(std::string_view key, bool fallback) {
    const Json* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : fallback;
}

std::string Settings::GetString(std::string_view key, std::string_view fallback) {
    const Json* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : std::string(fallback);
}

void Settings::SetBool(std::string_view key, bool value) {
    state().player[std::string(key)] = value;
    Write();
}

void Settings::SetString(std::string_view key, std::string_view value) {
    state().player[std::string(key)] = std::string(value);
    Write();
}

void Settings::Load(const std::string& defaultsFile, const std::string& playerFile) {
    // Clears both layers first, so nothing from an earlier Load shows through when a file is
    // missing or bad.
    Reset();
    State& s = state();
    Json defaults;
    if (ReadObject(defaultsFile, defaults) == Read::Ok) s.defaults = std::move(defaults);
    // Set before the file is read, so a later change is saved there even if the file does not
    // exist yet.
    s.playerFile = playerFile;
    if (playerFile.empty()) return;
    Json player;
    switch (ReadObject(playerFile, player)) {
    case Read::Ok:
        s.player = std::move(player);
        break;
    case Read::Bad: {
        std::error_code ec;
        // Moved aside because the next setter writes a new file at this path, which would replace
        // the unreadable one and lose its contents.
        std::filesystem::rename(playerFile, playerFile + ".bad", ec);
        break;
    }
    case Read::Missing:
        break;
    }
}

void Settings::Reset() {
    state() = State{};
}

const std::string& Settings::playerFile() {
    return state().playerFile;
}

std::string SettingsFilePath(std::string_view dataDir) {
    return (std::filesystem::path(dataDir) / "settings.json").string();
}

} // namespace rb
