/*
 * Handles state tints, plain clicks and held buttons. A plain button counts its presses and clicks
 * on a release over itself, leaving itself and the frame number in static state that can be polled
 * during that frame. A hold button uses held_ to keep repeated presses or releases from raising a
 * second event, and remembers whether a pointer or a Press call began the hold.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace rb {

bool Selectable::IsInteractable() const {
    return interactable && enabled() && gameObject().activeInHierarchy();
}

Color Selectable::StateTint(bool hovered) const {
    constexpr float kGrey = 200.0f / 255.0f;
    // Above 1: the host clamps each channel, so white stays white and colours lift.
    constexpr float kLift = 1.15f;
    // The order sets priority: not interactable beats pressed, and pressed beats hovered.
    if (!IsInteractable()) return {kGrey, kGrey, kGrey, 128.0f / 255.0f};
    if (isPressed()) return {kGrey, kGrey, kGrey, 1};
    if (hovered) return {kLift, kLift, kLift, 1};
    return Color::white();
}

Graphic* Selectable::TintedGraphic() const {
    if (Graphic* g = targetGraphic.get()) return g;
    return GetComponent<Graphic>();
}

void Button::InvokeClick() {
    ui::Raise(onClick);
}

void Button::OnPointerDown(int, Vector2) {
    ++presses_;
}

void Button::OnPointerUp(int, Vector2, bool overSelf) {
    // An up without a matching down must not take the count below zero.
    if (presses_ > 0) --presses_;
    if (overSelf && IsInteractable()) {
        // Recorded before the handlers run, so they already see this click.
        pointerClicked_ = this;
        pointerClickFrame_ = Time::frameCount;
        InvokeClick();
    }
}

Button::~Button() {
    // The static pointer would otherwise dangle if the button is destroyed in the frame of its
    // click.
    if (pointerClicked_ == this) pointerClicked_ = nullptr;
}

Button* Button::pointerClickThisFrame() {
    return pointerClickFrame_ == Time::frameCount ? pointerClicked_ : nullptr;
}

void HoldButton::Press() {
    if (held_ || !IsInteractable()) return;
    held_ = true;
    byPointer_ = false;
    ui::Raise(onPress);
}

void HoldButton::Release() {
    if (!held_) return;
    // Cleared before the event, so a handler that calls Release again does nothing.
    held_ = false;
    byPointer_ = false;
    ui::Raise(onRelease);
}

void HoldButton::OnPointerDown(int pointer, Vector2) {
    if (held_) return; // a second finger on a held button changes nothing
    held_ = true;
    pointer_ = pointer;
    byPointer_ = true;
    ui::Raise(onPress);
}

void HoldButton::OnPointerMove(int pointer, Vector2 position) {
    // A hold begun by Press, or by another pointer, ignores this pointer.
    if (!held_ || !byPointer_ || pointer != pointer_) return;
    auto placed = PlaceOnScreen(gameObject());
    if (!placed || !placed->screen.Contains(position)) Release();
}

void HoldButton::OnPointerUp(int pointer, Vector2, bool) {
    if (held_ && byPointer_ && pointer == pointer_) Release();
}

void HoldButton::OnDisable() {
    // While the object is being torn down the bound targets may already be gone: let it go quietly.
    if (gameObject().destroyQueued()) {
        held_ = false;
        return;
    }
    // An ordinary disable still raises onRelease, so whatever onPress started gets its end.
    Release();
}

} // namespace rb
