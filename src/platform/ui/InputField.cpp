/*
 * Edits a UTF-8 string under a code point limit and mirrors it into the label and placeholder.
 * Typing and SetText both end in Changed, which refreshes the display before raising
 * onValueChanged, while the silent setter stops at the refresh. One static reference holds the
 * focus for all fields, so activating one first ends the edit of another.
 */
#include "platform/ui/InputField.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiEvents.h"

namespace rb {

namespace ui_detail {
namespace {
bool IsContinuation(char c) {
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}
} // namespace

std::size_t CountCodePoints(std::string_view s) {
    std::size_t n = 0;
    for (char c : s)
        if (!IsContinuation(c)) ++n;
    return n;
}

// Stops at the first byte of code point n, so a cut never splits a character. For a two-byte
// letter followed by "a", n = 1 returns 2; text with n code points or fewer returns its full size.
std::size_t PrefixBytes(std::string_view s, std::size_t n) {
    std::size_t seen = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (!IsContinuation(s[i])) {
            if (seen == n) return i;
            ++seen;
        }
    }
    return s.size();
}
} // namespace ui_detail

void InputField::SetText(std::string_view t) {
    const std::string before = text_;
    SetTextWithoutNotify(t);
    // Compared after the limit has cut the text, so input trimmed back to the old value raises
    // nothing.
    if (text_ != before) Changed();
}

void InputField::SetTextWithoutNotify(std::string_view t) {
    if (characterLimit > 0)
        t = t.substr(0, ui_detail::PrefixBytes(t, static_cast<std::size_t>(characterLimit)));
    text_.assign(t);
    Refresh();
}

void InputField::ActivateInputField() {
    if (!IsInteractable() || isFocused()) return;
    // The other field's onEndEdit handlers run while nothing is focused; this field takes the
    // focus after them.
    if (InputField* other = focused()) other->DeactivateInputField();
    focused_ = this;
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Cleared before the event, so a handler that deactivates this field again does not raise
    // onEndEdit twice.
    focused_.reset();
    // A copy: a handler may change the text.
    const std::string t = text_;
    ui::Raise(onEndEdit, std::string_view(t));
}

void InputField::AppendText(std::string_view utf8) {
    if (!IsInteractable()) return;
    std::string add;
    for (char c : utf8)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) add.push_back(c);
    if (characterLimit > 0) {
        const std::size_t have = ui_detail::CountCodePoints(text_);
        const std::size_t limit = static_cast<std::size_t>(characterLimit);
        // The text can exceed a limit lowered later, and the unsigned subtraction would wrap: 7
        // kept with a limit of 5 leaves room 0.
        const std::size_t room = have < limit ? limit - have : 0;
        add.resize(ui_detail::PrefixBytes(add, room));
    }
    if (add.empty()) return;
    text_ += add;
    Changed();
}

void InputField::Backspace() {
    if (!IsInteractable() || text_.empty()) return;
    std::size_t cut = text_.size() - 1;
    // Steps back over continuation bytes so the whole last code point goes.
    while (cut > 0 && (static_cast<unsigned char>(text_[cut]) & 0xC0) == 0x80)
        --cut;
    text_.erase(cut);
    Changed();
}

void InputField::OnDisable() {
    // A hidden field stops taking keys; the edit ends without an event, as nothing was confirmed.
    if (isFocused()) focused_.reset();
}

void InputField::OnPointerDown(int, Vector2) {
    ActivateInputField();
}

void InputField::Changed() {
    Refresh();
    // A copy: a handler may set the text again.
    const std::string t = text_;
    ui::Raise(onValueChanged, std::string_view(t));
}

void InputField::Refresh() {
    if (Text* label = textComponent.get()) label->text = text_;
    if (Graphic* hint = placeholder.get()) {
        if (hint->enabled() != text_.empty()) hint->SetEnabled(text_.empty());
    }
}

} // namespace rb
