#pragma once
// Every key the game keeps in PrefStore, and what its integer means. Flags are 1 yes / 0 no;
// indices are 0-based unless said otherwise. "Presence flag" keys are tested with HasKey only.
// Defaults are written lazily by the screen that owns the key, at its start, when absent; a key
// without a default reads 0 until first written. The game never deletes a key.
#include <cassert>
#include <string>
#include <string_view>

namespace rb {

inline constexpr int kSkyLevels = 30;   // Sky-mode level indices 0..29
inline constexpr int kWaterLevels = 10; // Water-mode level indices 0..9
inline constexpr int kVehicles = 6;     // garage vehicle indices 0..5
inline constexpr int kTrucks = 6;       // stage-menu trucks, numbered 1..6
inline constexpr int kStages = 15;      // stages of the stage menu, numbered 1..15

namespace keys {

// --- main game: main menu, garage, both level ladders -------------------------------------

// Coin balance. Default 100 (main menu).
inline constexpr std::string_view coins = "coins";
// Current Sky-mode level index, 0..29 (the stage menu writes stage numbers 1..15). Default 0.
inline constexpr std::string_view level = "level";
// Current Water-mode level index, 0..9. Default 0.
inline constexpr std::string_view clevel = "clevel";
// Highest Sky-mode level index that may be started; only ever raised. Default 0.
inline constexpr std::string_view UnlockedLevel = "UnlockedLevel";
// The same for Water mode. Default 0.
inline constexpr std::string_view cUnlockedLevel = "cUnlockedLevel";
// Chosen vehicle index, 0..5, into the garage's and every level's vehicle list. Default 0 (garage).
inline constexpr std::string_view SelectedCar = "SelectedCar";
// 1 sound on, 0 muted. Default 1.
inline constexpr std::string_view sound = "sound";
// 1 = the main menu opens on the garage at its next start and writes 0 back. Default 0.
inline constexpr std::string_view next = "next";
// Chosen avatar picture, 0..2.
inline constexpr std::string_view Avatar = "Avatar";
// The player's name from the settings, kept as UTF-8 bytes since the store holds integers only:
// "PlayerName" is its length in bytes (0..kNameBytes), PlayerNamePart(1..kNameParts) four bytes
// each, the first byte in the lowest bits. Absent until a name is entered (state/PlayerName.h).
inline constexpr std::string_view PlayerName = "PlayerName";
inline constexpr int kNameParts = 8;
inline constexpr int kNameBytes = 4 * kNameParts;
// "PlayerName1".."PlayerName8".
inline std::string PlayerNamePart(int n) {
    assert(n >= 1 && n <= kNameParts && "name parts are numbered 1..8");
    return std::string(PlayerName) + std::to_string(n);
}
// 1 when Sky mode was the last mode picked in the main menu (CityMode is then 0).
inline constexpr std::string_view ClassicMode = "ClassicMode";
// 1 when Water mode was the last mode picked in the main menu (ClassicMode is then 0).
inline constexpr std::string_view CityMode = "CityMode";
// Rating-prompt flag. Default 0 (level controllers).
inline constexpr std::string_view Rated = "Rated";

// "unlockCar2".."unlockCar6": 1 once garage vehicle 1..5 is bought. The number is the vehicle
// index + 1; vehicle 0 is always owned and has no key.
inline std::string UnlockCar(int vehicleIndex) {
    assert(vehicleIndex >= 1 && vehicleIndex < kVehicles && "vehicle 0 has no unlock key");
    return "unlockCar" + std::to_string(vehicleIndex + 1);
}

// --- first-run screens --------------------------------------------------------------------

// 1 = the privacy notice has been accepted.
inline constexpr std::string_view accept = "accept";
// Presence flag: the first-run privacy panel has been shown (written as 1).
inline constexpr std::string_view FFT = "FFT";
// Presence flag: the first-run avatar panel has been shown (written as 1).
inline constexpr std::string_view FT = "FT";

// --- stage menu and truck shop (they share only "level" with the main game) ---------------

// Build index of the scene the next-stage loading bar left from.
inline constexpr std::string_view levelnext = "levelnext";
// Number of open stages; stage k's lock is hidden when this is at least k. Default 1.
inline constexpr std::string_view un_lock = "un_lock";
// Score balance of the truck shop. Default 50.
inline constexpr std::string_view totalScore = "totalScore";
// Chosen truck, 1..5.
inline constexpr std::string_view truckSelected = "truckSelected";
// Chosen car, 1..5.
inline constexpr std::string_view car = "car";
// Stage-menu sound switch, 1 on, 0 off.
inline constexpr std::string_view SoundValue = "SoundValue";
// 1 = the stage menu opens on its level panel and writes 0 back.
inline constexpr std::string_view BackFromGame = "BackFromGame";
// 1 = the stage menu hides its title picture.
inline constexpr std::string_view Just = "Just";
// Read into the stage menu at its start; nothing writes it.
inline constexpr std::string_view Ali = "Ali";

// "truck1".."truck6": 1 once truck n is bought ("truck6" is never written).
inline std::string Truck(int n) {
    assert(n >= 1 && n <= kTrucks && "trucks are numbered 1..6");
    return "truck" + std::to_string(n);
}

// Every key of fixed name (the numbered families above are not in it), for dumps and checks.
inline constexpr std::string_view kFixed[] = {
    coins,        level,     clevel,      UnlockedLevel, cUnlockedLevel, SelectedCar, sound,
    next,         Avatar,    ClassicMode, CityMode,      Rated,          accept,      FFT,
    FT,           levelnext, un_lock,     totalScore,    truckSelected,  car,         SoundValue,
    BackFromGame, Just,      Ali,         PlayerName};

} // namespace keys
} // namespace rb
