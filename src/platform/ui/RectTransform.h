#pragma once
// The box of a UI element, relative to the box of its parent element.
//
// Canvas units, origin bottom-left, y up (as scene files are written). The parent's box gives
// two anchor points (anchorMin, anchorMax as fractions of its size); the element's box spans the
// anchors grown by sizeDelta, and its pivot (a fraction of its own size) sits at anchoredPosition
// from the point between the anchors that the pivot names. With both anchors equal this is the
// familiar "size and offset from an anchor"; with anchors (0,0)-(1,1) and sizeDelta 0 the element
// fills its parent.
//
// The object's Transform adds local scale (about the pivot, children included) and a z rotation
// that only drawing uses; its local position is not used by UI layout.
#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class Canvas;
class GameObject;

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0, 0};
    Vector2 sizeDelta{100, 100};

    // This element's box inside a parent box, both in the parent's canvas units (y up), before
    // this object's scale.
    Rect Layout(const Rect& parent) const;
    // Where the pivot lands for that box.
    Vector2 PivotPoint(const Rect& layout) const {
        return {layout.x + layout.width * pivot.x, layout.y + layout.height * pivot.y};
    }

    // On screen, in pixels (origin top-left, y down); empty when no canvas is above.
    std::optional<Rect> screenRect() const;
};

// Screen placement of any object below a canvas (an object without a RectTransform takes its
// parent's box). Empty when no canvas is at or above it.
struct UiPlacement {
    Rect screen;           // pixels, origin top-left, y down
    Vector2 screenPivot;   // pixels
    float rotation = 0;    // degrees, counter-clockwise on screen, summed over the chain
    float canvasScale = 1; // pixels per canvas unit
    const Canvas* canvas = nullptr;
};
std::optional<UiPlacement> PlaceOnScreen(const GameObject& object);

namespace ui_detail {
// One level of the layout walk: a box in the element's own (unscaled) units and the map from
// those units to canvas units, x' = offset + scale * x per axis.
struct LayoutFrame {
    Rect local;
    Vector2 scale{1, 1};
    Vector2 offset{0, 0};
    Vector2 pivot; // in local units
    float rotation = 0;

    // The frame of a child object inside this one.
    LayoutFrame Child(const GameObject& child) const;
    Rect CanvasBox() const;
};
// The frame of a root canvas.
LayoutFrame CanvasFrame(const Canvas& canvas);
// Canvas units (y up) to screen pixels (y down).
Rect ToScreen(const Rect& canvasBox, float canvasScale);
Vector2 ToScreen(Vector2 canvasPoint, float canvasScale);
} // namespace ui_detail

} // namespace rb
