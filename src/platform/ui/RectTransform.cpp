/*
 * Finds where a UI object lands on screen by walking from the outermost canvas down the parent
 * chain, composing one LayoutFrame per level. Each frame keeps the box in the element's own units
 * beside a scale and offset to canvas units, so an ancestor's scale reaches its descendants. Only
 * the last step multiplies by the canvas scale and flips y. No placement is cached, so every query
 * repeats the walk.
 */
#include "platform/ui/RectTransform.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Screen.h"

namespace rb {

Rect RectTransform::Layout(const Rect& parent) const {
    const Vector2 aMin{parent.x + parent.width * anchorMin.x, parent.y + parent.height * anchorMin.y};
    const Vector2 aMax{parent.x + parent.width * anchorMax.x, parent.y + parent.height * anchorMax.y};
    const Vector2 size = aMax - aMin + sizeDelta;
    // In an 800 by 600 parent at the origin, the default fields put the pivot at (400, 300) and
    // the box's corner at (350, 250).
    const Vector2 pivotAt = aMin + Vector2::Scale(aMax - aMin, pivot) + anchoredPosition;
    return {pivotAt.x - size.x * pivot.x, pivotAt.y - size.y * pivot.y, size.x, size.y};
}

std::optional<Rect> RectTransform::screenRect() const {
    auto p = PlaceOnScreen(gameObject());
    if (!p) return std::nullopt;
    return p->screen;
}

namespace ui_detail {

LayoutFrame LayoutFrame::Child(const GameObject& child) const {
    LayoutFrame f;
    const auto* rt = child.GetComponent<RectTransform>();
    // The parent's local units become the child's parent units: the child's own scale applies on
    // top of the parent's map, about the child's pivot.
    f.local = rt ? rt->Layout(local) : local;
    f.pivot = rt ? rt->PivotPoint(f.local) : pivot;
    const Vector3 s = child.transform().localScale();
    // x' = offset + scale * (pivot + s * (x - pivot))
    f.scale = {scale.x * s.x, scale.y * s.y};
    // Keeps the pivot in place: with an identity parent map, pivot 400 and s = 2, the offset is
    // -400, and 400 still maps to -400 + 2 * 400 = 400.
    f.offset = {offset.x + scale.x * f.pivot.x * (1 - s.x), offset.y + scale.y * f.pivot.y * (1 - s.y)};
    f.rotation = rotation;
    if (child.transform().localRotation() != Quaternion::identity()) {
        float z = child.transform().localEulerAngles().z;
        // Turns above 180 count as negative, so 350 adds -10 to the sum.
        if (z > 180) z -= 360;
        f.rotation += z;
    }
    return f;
}

Rect LayoutFrame::CanvasBox() const {
    float x0 = offset.x + scale.x * local.x, x1 = offset.x + scale.x * local.xMax();
    float y0 = offset.y + scale.y * local.y, y1 = offset.y + scale.y * local.yMax();
    // A negative scale reverses the edges; swapping them keeps width and height from going
    // negative.
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    return {x0, y0, x1 - x0, y1 - y0};
}

LayoutFrame CanvasFrame(const Canvas& canvas) {
    LayoutFrame f;
    f.local = canvas.CanvasRect();
    f.pivot = f.local.center();
    return f;
}

Rect ToScreen(const Rect& box, float s) {
    // The top edge in canvas units, yMax, becomes the rectangle's y because screen y runs down.
    return {box.x * s, static_cast<float>(Screen::height) - box.yMax() * s, box.width * s, box.height * s};
}

Vector2 ToScreen(Vector2 p, float s) {
    return {p.x * s, static_cast<float>(Screen::height) - p.y * s};
}

namespace {
// Walks from the outermost canvas down to `object`. False when no canvas is at or above it.
bool FrameOf(const GameObject& object, LayoutFrame& frame, const Canvas*& canvas) {
    const Transform* parent = object.transform().parent();
    // Parents are tried first, so the outermost canvas starts the frame and a nested one passes
    // through Child like any element.
    if (parent && FrameOf(parent->gameObject(), frame, canvas)) {
        frame = frame.Child(object);
        return true;
    }
    if (const auto* c = object.GetComponent<Canvas>()) {
        canvas = c;
        frame = CanvasFrame(*c);
        return true;
    }
    return false;
}
} // namespace

} // namespace ui_detail

std::optional<UiPlacement> PlaceOnScreen(const GameObject& object) {
    ui_detail::LayoutFrame f;
    const Canvas* canvas = nullptr;
    if (!ui_detail::FrameOf(object, f, canvas)) return std::nullopt;
    UiPlacement p;
    p.canvas = canvas;
    p.canvasScale = canvas->ScaleFactor();
    p.screen = ui_detail::ToScreen(f.CanvasBox(), p.canvasScale);
    p.screenPivot = ui_detail::ToScreen(f.offset + Vector2::Scale(f.scale, f.pivot), p.canvasScale);
    p.rotation = f.rotation;
    return p;
}

} // namespace rb
