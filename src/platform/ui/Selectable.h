#pragma once
// Widgets that take pointers: the base Selectable, Button and HoldButton. Sliders, scrollbars and
// input fields derive from Selectable too (Slider.h, InputField.h).
//
// The UiSystem routes pointers to them: a press goes to the nearest enabled Selectable at or above
// the graphic hit (even a non-interactable one, which swallows it); the widget that took a press
// then sees that pointer's moves and its release.
#include <cstdint>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class Graphic;
class UiSystem;

class Selectable : public Component {
public:
    bool interactable = true;
    // The graphic tinted by the widget's state; empty: the first graphic on the widget's object.
    Ref<Graphic> targetGraphic;

    // Interactable, enabled and on an active object: pointers and UiSystem::Click act on it.
    bool IsInteractable() const;
    // The tint the host applies to targetGraphic: white, a little brighter while a mouse hovers
    // over it (`hovered`), pressed grey, or faded when not interactable.
    Color StateTint(bool hovered = false) const;
    // The graphic that StateTint applies to, or nullptr.
    Graphic* TintedGraphic() const;

protected:
    friend class UiSystem;
    // Pointer hooks; positions in screen pixels. OnPointerDown arrives only while interactable;
    // moves and the release then follow for that pointer whatever the state.
    virtual void OnPointerDown(int pointer, Vector2 position) {
        (void)pointer;
        (void)position;
    }
    virtual void OnPointerMove(int pointer, Vector2 position) {
        (void)pointer;
        (void)position;
    }
    // overSelf: the pointer went up over this widget (nothing else in between took the hit).
    virtual void OnPointerUp(int pointer, Vector2 position, bool overSelf) {
        (void)pointer;
        (void)position;
        (void)overSelf;
    }
    virtual bool isPressed() const { return false; }
};

// Clicks when a pointer goes down and up on it.
class Button : public Selectable {
public:
    std::vector<Binding> onClick;

    // Raises onClick whatever the state (code that "invokes the click" directly).
    void InvokeClick();

    // The button a pointer clicked in this frame (the last, if several were), else nullptr: what
    // a click sound listens for. Clicks by code and by the runner's `press` are not counted.
    static Button* pointerClickThisFrame();

    ~Button() override;

protected:
    void OnPointerDown(int pointer, Vector2 position) override;
    void OnPointerUp(int pointer, Vector2 position, bool overSelf) override;
    void OnDisable() override { presses_ = 0; }
    bool isPressed() const override { return presses_ > 0; }

private:
    int presses_ = 0; // pointers down on it now
    // Read only in the frame it was written in (objects are destroyed at a frame's end), and
    // cleared by the button's destructor: frame numbers start over with a new runtime.
    static inline Button* pointerClicked_ = nullptr;
    static inline uint64_t pointerClickFrame_ = 0;
};

// A touch control held down: onPress when a pointer goes down on it; onRelease once when that
// pointer goes up (anywhere), slides off it, or the button is disabled or deactivated while held.
// Each hold button follows its own pointer, so several can be held at once by several fingers.
class HoldButton : public Selectable {
public:
    std::vector<Binding> onPress;
    std::vector<Binding> onRelease;

    bool isHeld() const { return held_; }
    // For code and the scenario runner: press without a pointer (does nothing when already held
    // or not interactable), and release (does nothing when not held).
    void Press();
    void Release();

protected:
    void OnPointerDown(int pointer, Vector2 position) override;
    void OnPointerMove(int pointer, Vector2 position) override;
    void OnPointerUp(int pointer, Vector2 position, bool overSelf) override;
    void OnDisable() override;
    bool isPressed() const override { return held_; }

private:
    bool held_ = false;
    int pointer_ = 0;
    bool byPointer_ = false;
};

} // namespace rb
