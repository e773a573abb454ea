#pragma once
// Key polling and pointer events. Hosts (window, scenario runner) queue events; the frame loop
// applies them at the start of the next frame, so GetKeyDown is true for exactly one frame.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"

namespace rb {

enum class KeyCode : uint16_t {
    None = 0,
    Escape,
    Return,
    Space,
    Backspace,
    Tab,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    Count
};

std::optional<KeyCode> KeyFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

enum class PointerPhase : uint8_t { Down, Move, Up };

// A mouse button or a finger; positions in screen pixels, origin top-left, y down.
struct PointerEvent {
    int id = 0;
    PointerPhase phase = PointerPhase::Down;
    Vector2 position{};
};

class Input {
public:
    static bool GetKeyDown(KeyCode k) { return down_[Index(k)]; }
    static bool GetKeyUp(KeyCode k) { return up_[Index(k)]; }
    static bool GetKey(KeyCode k) { return held_[Index(k)]; }

    // Host side: queued now, seen from the next frame on.
    static void QueueKey(KeyCode k, bool pressed);
    static void QueuePointer(const PointerEvent& e);

    // Frame loop side.
    static void BeginFrame();
    // Pointer events of this frame, in order; valid until the next BeginFrame.
    static const std::vector<PointerEvent>& pointerEvents() { return framePointers_; }
    static void Reset();

    // Where a mouse rests over the window (screen pixels), button up or down; empty when the
    // pointer left the window or the host has no mouse (touch screens never write it). Only the
    // look reads it: the button under it lights up.
    static inline std::optional<Vector2> hoverPosition;

private:
    static std::size_t Index(KeyCode k) { return static_cast<std::size_t>(k); }
    struct KeyEvent {
        KeyCode key;
        bool pressed;
    };
    static constexpr std::size_t kKeys = static_cast<std::size_t>(KeyCode::Count);
    static inline std::array<bool, kKeys> down_{}, up_{}, held_{};
    static inline std::vector<KeyEvent> queuedKeys_;
    static inline std::vector<PointerEvent> queuedPointers_, framePointers_;
};

} // namespace rb
