#pragma once
// The immediate-mode GUI pass: OnGUI callbacks draw labels by recording commands, which hosts
// read after the pass and draw over everything else. The UiSystem clears the record at the start
// of every GUI pass (BeforeGUI), so what is recorded is exactly what the last pass drew.
//
// Coordinates are screen pixels, origin top-left, y down. Recording keeps its storage between
// frames, so a steady overlay allocates nothing once warmed up.
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace rb {

struct GUIStyleState {
    Color textColor = Color::black();
};

struct GUIStyle {
    // Pixels; 0 means the host's default size.
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    GUIStyleState normal;
};

struct GUICommand {
    Rect rect;
    std::string text;
    int fontSize = 0;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // The style's text colour tinted by GUI::color at the time of the call.
    Color color;
    // GUI::depth at the time of the call: lower depth draws on top.
    int depth = 0;
};

class GUI {
public:
    // Tint of everything drawn after it is set; it keeps its value until changed.
    static inline Color color = Color::white();
    // Draw depth of what follows; lower depth ends on top.
    static inline int depth = 0;

    static void Label(const Rect& position, std::string_view text, const GUIStyle& style);
    static void Label(const Rect& position, std::string_view text);

    // What the current (or last) GUI pass drew, in call order.
    static std::span<const GUICommand> commands() { return {commands_.data(), count_}; }
    // Start of a GUI pass (UiSystem::BeforeGUI): forgets the last pass's commands.
    static void BeginFrame() { count_ = 0; }
    // Application restart: commands, colour and depth back to their start values.
    static void Reset();

private:
    static inline std::vector<GUICommand> commands_;
    static inline std::size_t count_ = 0;
};

} // namespace rb
