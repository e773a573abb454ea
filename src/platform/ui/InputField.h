#pragma once
// A one-line text entry. A pointer press focuses it; the host then sends typing to the focused
// field (AppendText, Backspace, Submit). Pressing anywhere else ends the edit.
//
// SetText from code raises onValueChanged when the text changes; SetTextWithoutNotify does not,
// nor do scene data and the runner's field writes. Typing raises onValueChanged per change, and
// ending the edit (Submit, or focus moving away) raises onEndEdit once. Bindings without a fixed
// argument receive the text.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Object.h"
#include "platform/ui/Selectable.h"

namespace rb {

class Text;

class InputField : public Selectable {
public:
    // Most characters kept (Unicode code points, not bytes); 0: no limit.
    int characterLimit = 0;
    std::vector<Binding> onValueChanged;
    std::vector<Binding> onEndEdit;
    // The label that shows the text, and what shows while it is empty; both optional.
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;

    const std::string& text() const { return text_; }
    void SetText(std::string_view t);
    void SetTextWithoutNotify(std::string_view t);

    // The field that typing goes to, or nullptr.
    static InputField* focused() { return focused_.get(); }
    bool isFocused() const { return focused() == this; }
    // Takes the focus (when interactable), ending the edit of any other field.
    void ActivateInputField();
    // Gives the focus up, raising onEndEdit. Does nothing when not focused.
    void DeactivateInputField();

    // Typing, for hosts: apply to focused() only. Text is UTF-8; control characters are dropped
    // and the limit stops what does not fit.
    void AppendText(std::string_view utf8);
    void Backspace();
    // The Return key: ends the edit.
    void Submit() { DeactivateInputField(); }

    void OnEnable() override { Refresh(); }
    void OnDisable() override;

protected:
    void OnPointerDown(int pointer, Vector2 position) override;

private:
    void Changed(); // refreshes the display and raises onValueChanged
    void Refresh();

    std::string text_;
    static inline Ref<InputField> focused_;
};

namespace ui_detail {
// Code points in UTF-8 text (continuation bytes are not counted).
std::size_t CountCodePoints(std::string_view utf8);
// The byte length of the first `n` code points.
std::size_t PrefixBytes(std::string_view utf8, std::size_t n);
} // namespace ui_detail

} // namespace rb
