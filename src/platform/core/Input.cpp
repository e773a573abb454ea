/*
 * Turns queued host events into per-frame key and pointer state, and maps keys to names and back.
 * Queued events change nothing until BeginFrame applies them in order, so the polled state stays
 * fixed during a frame. Reset drops queued and current state alike.
 */
#include "platform/core/Input.h"

#include <string>

namespace rb {
namespace {
struct KeyNameEntry {
    KeyCode key;
    std::string_view name;
};
// Serves both lookups, so names and keys cannot disagree. None is left out: KeyName falls back to
// "None" for it, but KeyFromName("None") returns nullopt.
constexpr KeyNameEntry kNames[] = {
    {KeyCode::Escape, "Escape"},
    {KeyCode::Return, "Return"},
    {KeyCode::Space, "Space"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
};
} // namespace

std::optional<KeyCode> KeyFromName(std::string_view name) {
    for (const auto& e : kNames)
        if (e.name == name) return e.key;
    return std::nullopt;
}

std::string_view KeyName(KeyCode key) {
    for (const auto& e : kNames)
        if (e.key == key) return e.name;
    return "None";
}

void Input::QueueKey(KeyCode k, bool pressed) {
    queuedKeys_.push_back({k, pressed});
}
void Input::QueuePointer(const PointerEvent& e) {
    queuedPointers_.push_back(e);
}

// Edges come from comparing each event with held_. A press and release queued together set both
// down_ and up_ and leave held_ false, so a quick tap is not lost. A repeated press of a held key
// gives no second down_.
void Input::BeginFrame() {
    down_.fill(false);
    up_.fill(false);
    for (const KeyEvent& e : queuedKeys_) {
        std::size_t i = Index(e.key);
        if (e.pressed) {
            if (!held_[i]) down_[i] = true;
            held_[i] = true;
        } else {
            if (held_[i]) up_[i] = true;
            held_[i] = false;
        }
    }
    queuedKeys_.clear();
    // swap keeps both buffers' capacity: no allocation once warmed up.
    framePointers_.swap(queuedPointers_);
    // After the swap this holds last frame's events, which must not be delivered again.
    queuedPointers_.clear();
}

// Held keys are dropped without an up_ edge; a further press then counts as new.
void Input::Reset() {
    down_.fill(false);
    up_.fill(false);
    held_.fill(false);
    queuedKeys_.clear();
    queuedPointers_.clear();
    framePointers_.clear();
    hoverPosition.reset();
}

} // namespace rb
