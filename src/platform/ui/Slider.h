#pragma once
// Value widgets: Slider (a value in a range) and Scrollbar (a position 0..1 with a handle size).
//
// Changing the value from code with SetValue raises onValueChanged when the value actually
// changes, as a player dragging it would; SetValueWithoutNotify does not. Scene data and the
// runner's field writes set the value without notifying (they describe a state, not an action);
// the "SetValue" operation notifies. Bindings without a fixed argument receive the new value.
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rb {

enum class SlideDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

namespace ui_detail {
// Where a screen point falls along a widget's box, 0 at the start of `direction`, clamped to 0..1.
float PositionAlong(const Rect& screenBox, Vector2 point, SlideDirection direction);
} // namespace ui_detail

// What Slider and Scrollbar share: a value kept in range, the value-changed event, and dragging
// by one pointer along the widget's box.
class ValueWidget : public Selectable {
public:
    SlideDirection direction = SlideDirection::LeftToRight;
    std::vector<Binding> onValueChanged;

    // Always within range, whatever order fields were set in.
    float value() const { return Clamp(value_); }
    void SetValue(float v);
    void SetValueWithoutNotify(float v) {
        value_ = Clamp(v);
        Shown();
    }

protected:
    // The value changed (or was set): widgets that draw it update what they draw.
    virtual void Shown() {}
    // The stored value brought into range (a NaN reads as the start).
    virtual float Clamp(float v) const = 0;
    // Moves the value to where `position` (screen pixels) falls along the box.
    virtual void DragTo(Vector2 position) = 0;
    void OnPointerDown(int pointer, Vector2 position) override;
    void OnPointerMove(int pointer, Vector2 position) override;
    void OnPointerUp(int pointer, Vector2 position, bool overSelf) override;
    bool isPressed() const override { return dragging_; }

private:
    float value_ = 0;
    bool dragging_ = false;
    int pointer_ = 0;
};

class Slider : public ValueWidget {
public:
    float minValue = 0;
    float maxValue = 1;
    // Whole numbers only.
    bool wholeNumbers = false;
    // Drawn as the bar: its fill amount follows the normalised value (a loading bar's fill).
    Ref<Image> fillImage;

    // 0..1 across the range (0 when the range is empty).
    float normalizedValue() const;
    void SetNormalizedValue(float t);

protected:
    float Clamp(float v) const override;
    void DragTo(Vector2 position) override;
    void Shown() override;
};

class Scrollbar : public ValueWidget {
public:
    // Handle length as a share of the bar, 0..1.
    float size = 0.2f;
    // 0: continuous; 2 or more: the value snaps to that many evenly spaced stops (2: 0 or 1).
    int numberOfSteps = 0;

protected:
    float Clamp(float v) const override;
    void DragTo(Vector2 position) override;
};

} // namespace rb
