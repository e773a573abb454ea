#pragma once
// Value widgets: Slider (a value in a range) and Scrollbar (a position 0..1 with a handle size).
//
// Changing the value from code with SetValue raises onValueChanged when the value actually
// changes, as a player dragging it would; SetValueWithoutNotify does not. Scene data and the
// runner's field writes set the value without notifying (they describe a state, not an action);
// the "SetValue" operation notifies. Bindings without a fixed argument receive the new value.
#include <vector>

#include "platform/core/Binding.h"
#include "platform/ui/Selectable.h"

namespace rb {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

namespace ui_detail {
// Where a screen point falls along a widget's box, 0 at the start of `direction`, clamped to 0..1.
float PositionAlong(const Rect& screenBox, Vector2 point, SlideDirection direction);
} // namespace ui_detail

class Slider : public Selectable {
public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    SlideDirection direction = SlideDirection::LeftToRight;
    std::vector<Binding> onValueChanged;

    // Always within the range (and whole when wholeNumbers), whatever order fields were set in.
    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }
    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

protected:
    void OnPointerDown(int pointer, Vector2 position) override;
    void OnPointerMove(int pointer, Vector2 position) override;
    void OnPointerUp(int pointer, Vector2 position, bool overSelf) override;
    bool isPressed() const override { return dragging_; }

private:
    float Clamp(float v) const;
    void DragTo(Vector2 position);

    float value_ = 0;
    bool dragging_ = false;
    int pointer_ = 0;
};

class Scrollbar : public Selectable {
public:
    // Handle length as a share of the bar, 0..1.
    float size = 0.2f;
    // 0: continuous; 2 or more: the value snaps to that many evenly spaced stops (2: 0 or 1).
    int numberOfSteps = 0;
    SlideDirection direction = SlideDirection::LeftToRight;
    std::vector<Binding> onValueChanged;

    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v) { value_ = Clamp(v); }

protected:
    void OnPointerDown(int pointer, Vector2 position) override;
    void OnPointerMove(int pointer, Vector2 position) override;
    void OnPointerUp(int pointer, Vector2 position, bool overSelf) override;
    bool isPressed() const override { return dragging_; }

private:
    float Clamp(float v) const;
    void DragTo(Vector2 position);

    float value_ = 0;
    bool dragging_ = false;
    int pointer_ = 0;
};

} // namespace rb
