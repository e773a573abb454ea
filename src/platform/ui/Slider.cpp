/*
 * Turns pointer positions into values for the two draggable widgets, and value changes into
 * events. A press or move goes from the pointer hooks to the widget's DragTo, which measures the
 * point along the box with PositionAlong and ends in SetValue. SetValue brings the number into
 * range through the virtual Clamp, refreshes the drawing and then tells the listeners.
 */
#include "platform/ui/Slider.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace rb {

namespace ui_detail {
float PositionAlong(const Rect& box, Vector2 p, SlideDirection direction) {
    const bool horizontal =
        direction == SlideDirection::LeftToRight || direction == SlideDirection::RightToLeft;
    const float length = horizontal ? box.width : box.height;
    // Written as a negation so that a NaN length is caught along with zero and negative ones.
    if (!(length > 0)) return 0;
    // Screen y grows downwards, so "bottom to top" counts from yMax.
    float t = 0;
    switch (direction) {
    case SlideDirection::LeftToRight:
        t = (p.x - box.x) / length;
        break;
    case SlideDirection::RightToLeft:
        t = (box.xMax() - p.x) / length;
        break;
    case SlideDirection::BottomToTop:
        t = (box.yMax() - p.y) / length;
        break;
    case SlideDirection::TopToBottom:
        t = (p.y - box.y) / length;
        break;
    }
    return Mathf::Clamp01(t);
}
} // namespace ui_detail

// --- ValueWidget --------------------------------------------------------------------------------

void ValueWidget::SetValue(float v) {
    // Read through value(), which clamps to the current range: with 8 stored and maxValue since
    // lowered to 5, this is 5, and SetValue(5) raises nothing.
    const float before = value();
    value_ = Clamp(v);
    // Drawn before the event, so handlers find the fill already up to date.
    Shown();
    if (value() != before) ui::Raise(onValueChanged, value());
}

void ValueWidget::OnPointerDown(int pointer, Vector2 position) {
    dragging_ = true;
    pointer_ = pointer;
    DragTo(position);
}

void ValueWidget::OnPointerMove(int pointer, Vector2 position) {
    // A widget made non-interactable in mid-drag stops following here, but dragging_ stays set, so
    // the drag resumes if it becomes interactable again.
    if (dragging_ && pointer == pointer_ && IsInteractable()) DragTo(position);
}

void ValueWidget::OnPointerUp(int pointer, Vector2, bool) {
    // A second press takes over pointer_, so the first finger's release must not end the newer
    // drag.
    if (pointer == pointer_) dragging_ = false;
}

// --- Slider -------------------------------------------------------------------------------------

void Slider::Shown() {
    if (fillImage) fillImage->fillAmount = normalizedValue();
}

float Slider::Clamp(float v) const {
    const float lo = Mathf::Min(minValue, maxValue), hi = Mathf::Max(minValue, maxValue);
    if (!(v == v)) v = lo; // NaN from a script's division reads as the start of the range
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? Mathf::Round(v) : v;
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return Mathf::Clamp01((value() - minValue) / (maxValue - minValue));
}

void Slider::SetNormalizedValue(float t) {
    // Also works for a reversed range: from 10 to 0, t = 0.25 gives 7.5.
    SetValue(minValue + (maxValue - minValue) * Mathf::Clamp01(t));
}

void Slider::DragTo(Vector2 position) {
    if (auto placed = PlaceOnScreen(gameObject()))
        SetNormalizedValue(ui_detail::PositionAlong(placed->screen, position, direction));
}

// --- Scrollbar ----------------------------------------------------------------------------------

float Scrollbar::Clamp(float v) const {
    if (!(v == v)) v = 0;
    v = Mathf::Clamp01(v);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // With 5 stops, steps is 4: 0.6 becomes 2.4, rounds to 2 and yields 0.5.
        v = Mathf::Round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::DragTo(Vector2 position) {
    auto placed = PlaceOnScreen(gameObject());
    if (!placed) return;
    const float handle = Mathf::Clamp01(size);
    if (handle >= 1) return; // the handle fills the bar: nowhere to move
    // The handle centres on the pointer.
    const float t = ui_detail::PositionAlong(placed->screen, position, direction);
    // Only the bar's length minus the handle is travel. With a handle of 0.2, t = 0.1 gives 0 and
    // t = 0.9 gives 1; points nearer the ends overshoot and are clamped by SetValue.
    SetValue((t - handle * 0.5f) / (1 - handle));
}

} // namespace rb
