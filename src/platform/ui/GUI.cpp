#include "platform/ui/GUI.h"

namespace rb {

void GUI::Label(const Rect& position, std::string_view text, const GUIStyle& style) {
    // Slots past count_ are kept from earlier passes so their strings' storage is reused.
    if (count_ == commands_.size()) commands_.emplace_back();
    GUICommand& c = commands_[count_++];
    c.rect = position;
    c.text.assign(text);
    c.fontSize = style.fontSize;
    c.alignment = style.alignment;
    c.color = style.normal.textColor * color;
    c.depth = depth;
}

void GUI::Label(const Rect& position, std::string_view text) {
    Label(position, text, GUIStyle{});
}

void GUI::Reset() {
    commands_.clear();
    count_ = 0;
    color = Color::white();
    depth = 0;
}

} // namespace rb
