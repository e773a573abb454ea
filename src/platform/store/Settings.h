#pragma once
// The player's settings that are not progress: which ride camera rides, whether the frame-rate
// overlays show, and the like. Named values read as a bool or a string.
//
// Defaults come from the content's settings/settings.json; what the player changes is written at
// once to settings.json in the data directory, which is read over the defaults at start. Both
// files are one JSON object of names to values:
//   {"rideCamera": "BikeCameraOriginal", "showFrameRate": false}
// A value of another kind than asked for reads as the fallback. Main thread only.
#include <string>
#include <string_view>

namespace rb {

class Settings {
public:
    static bool GetBool(std::string_view key, bool fallback = false);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    // Changes the value and writes the player's file (when there is one).
    static void SetBool(std::string_view key, bool value);
    static void SetString(std::string_view key, std::string_view value);

    // Application start: every value forgotten, then the defaults file and then the player's file
    // read over it (either may be missing). A file that cannot be read or is not a JSON object is
    // logged as an error and skipped; the player's is first kept aside as settings.json.bad, so
    // that the next write does not lose what was in it. An empty playerFile keeps changes in
    // memory only (tests).
    static void Load(const std::string& defaultsFile, const std::string& playerFile);
    // Nothing set, nothing written: the state of a test.
    static void Reset();
    // Where changes are written; empty when they stay in memory.
    static const std::string& playerFile();
};

// <dataDir>/settings.json.
std::string SettingsFilePath(std::string_view dataDir);

} // namespace rb
