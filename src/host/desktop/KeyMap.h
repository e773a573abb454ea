#pragma once
// Keys (and game-controller buttons) as extra ways to reach what the on-screen controls do.
//
// A binding ties a key to one of:
//   hold   a named UI object's HoldButton: key down presses it, key up releases it
//   click  a named UI object's Button (or HoldButton): key down clicks it
//   type + press [+ release]
//          named operations on the first live component of that type: `press` on key down,
//          `release` on key up; an operation taking a bool receives whether the key is down
// Object names are scene paths ("/Canvas/Throttle") or plain object names. A binding whose target
// is not in the loaded scene does nothing, so one map serves every scene. A key presses a button
// only where a finger could: shown, and not covered by another panel. A key press clicks one
// button at most: the first of the key's click bindings, in map order, whose button is shown and
// takes the click. So one key can be a screen's button and, where that is hidden, another's
// (Escape: the pause menu's Resume, else the ride display's pause button), and the screen the
// first click opens does not take the same press.
//
// Keys keep their ordinary meaning too (Input::GetKeyDown still sees them; Escape is the device
// Back key). While a text field has the focus, typing goes to it and no binding acts.
//
// File (content/settings/keymap.json; missing: the defaults):
//   {"bindings": [{"key": "UpArrow", "type": "InputControls", "press": "BikeAccelForward",
//                  "release": "BikeAccelFwdStop"},
//                 {"key": "Return", "click": "/Canvas/Play"}, ...],
//    "gamepad": {"a": "Space", "leftx-": "LeftArrow", "righttrigger": "UpArrow", ...}}
// Gamepad names are SDL's button names ("a", "b", "x", "y", "back", "start", "dpup", ...) and
// axis names with "+" or "-" for the direction ("leftx-", "lefty+"; triggers take no sign).
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Input.h"
#include "platform/core/Status.h"

namespace rb {
class Runtime;
class UiSystem;
} // namespace rb

namespace rb::desktop {

struct KeyBinding {
    enum class Kind { Hold, Click, Operation };
    KeyCode key = KeyCode::None;
    Kind kind = Kind::Operation;
    std::string object;  // Hold, Click
    std::string type;    // Operation
    std::string press;   // Operation: on key down (may be empty)
    std::string release; // Operation: on key up (may be empty)
};

class KeyMap {
public:
    // The level scenes' pause button (on their ride display) and their pause menu's resume button.
    static constexpr const char* kPauseButton = "/Canvas/PanelGamePlay/Pause";
    static constexpr const char* kResumeButton = "/Canvas/PanelGamePaus/Resume";

    // The built-in map: arrows and WASD steer and drive, Space hand-brakes, N nitro, P the pause
    // button, Escape the pause button or on the pause menu its resume button (Escape stays the
    // Back key the menus read), C the package camera's next view, V the other ride camera, F the frame-rate
    // overlays, L light bar, R reset; a game controller's pad, sticks, triggers and face buttons
    // reach the same keys.
    static KeyMap Defaults();

    // Replaces the map with the file's; on failure (naming the file and the entry) the map is left
    // as it was.
    Status LoadFile(const std::string& path);
    Status Parse(std::string_view json, std::string_view fileName = "keymap");

    const std::vector<KeyBinding>& bindings() const { return bindings_; }
    // The key a game-controller input stands for ("a", "leftx-", ...).
    std::optional<KeyCode> GamepadKey(std::string_view input) const;

    // Runs what the key is bound to. Call inside the frame (a system's BeginFrame), so bound
    // operations run where pointer presses of the same buttons run.
    void Apply(KeyCode key, bool pressed, Runtime& runtime, UiSystem& ui) const;

private:
    std::vector<KeyBinding> bindings_;
    std::vector<std::pair<std::string, KeyCode>> gamepad_;
};

} // namespace rb::desktop
