/*
 * Turns the screen size into a canvas's pixels per unit and its area in units, and lists the
 * enabled canvases. Both values are computed on every call, so a resize shows up without any
 * notification.
 */
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Screen.h"

namespace rb {

float Canvas::ScaleFactor() const {
    float s = 1.0f;
    if (uiScaleMode == CanvasScaleMode::ConstantPixelSize) {
        s = scaleFactor;
    } else if (referenceResolution.x > 0 && referenceResolution.y > 0 && Screen::width > 0 &&
               Screen::height > 0) {
        const float logW = std::log2(static_cast<float>(Screen::width) / referenceResolution.x);
        const float logH = std::log2(static_cast<float>(Screen::height) / referenceResolution.y);
        const float match = Mathf::Clamp01(matchWidthOrHeight);
        // 1600x600 against 800x600 gives logW 1 and logH 0, so a match of 0.5 yields exp2(0.5),
        // about 1.41.
        s = std::exp2(logW + (logH - logW) * match);
    }
    // CanvasRect divides by this, so a zero, negative or non-finite result becomes 1.
    return s > 0 && std::isfinite(s) ? s : 1.0f;
}

Rect Canvas::CanvasRect() const {
    const float s = ScaleFactor();
    return {0, 0, static_cast<float>(Screen::width) / s, static_cast<float>(Screen::height) / s};
}

bool Canvas::isRootCanvas() const {
    for (const Transform* t = transform().parent(); t; t = t->parent())
        if (t->gameObject().GetComponent<Canvas>()) return false;
    return true;
}

Canvas::~Canvas() {
    // The list holds raw pointers; an entry left behind would dangle.
    enabled_.Remove(this);
}
void Canvas::OnEnable() {
    enabled_.Add(this);
}
void Canvas::OnDisable() {
    enabled_.Remove(this);
}

} // namespace rb
