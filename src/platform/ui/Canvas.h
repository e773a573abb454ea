#pragma once
// The root of a UI tree. Everything below it is laid out in canvas units, which the canvas maps to
// screen pixels with one scale factor, so a layout made for the reference resolution holds at
// every screen size.
//
// Canvases nested inside another canvas are plain elements of the outer one: only the outermost
// canvas sets the scale and the draw order.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/EnabledList.h"
#include "platform/core/Math.h"

namespace rb {

enum class CanvasScaleMode {
    // One canvas unit is scaleFactor pixels, whatever the screen size.
    ConstantPixelSize,
    // Canvas units follow the screen: the scale blends width and height ratios to the reference
    // resolution (see matchWidthOrHeight).
    ScaleWithScreenSize,
};

class Canvas : public Component {
public:
    CanvasScaleMode uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    // ConstantPixelSize only.
    float scaleFactor = 1.0f;
    // ScaleWithScreenSize only: the resolution the layout was designed for, in pixels.
    Vector2 referenceResolution{800, 600};
    // ScaleWithScreenSize only: 0 follows the width, 1 the height; between, the ratios are blended
    // logarithmically, so that 0.5 treats a screen twice as wide and half as high as unscaled.
    float matchWidthOrHeight = 0.0f;
    // Higher draws on top and receives pointers first.
    int sortingOrder = 0;

    // Pixels per canvas unit at the current Screen size; always positive.
    float ScaleFactor() const;
    // The canvas area in canvas units: origin bottom-left, y up, the whole screen.
    Rect CanvasRect() const;
    // True when no canvas sits above this one.
    bool isRootCanvas() const;

    // Canvases (root or nested) enabled on active objects, in enable order.
    static const std::vector<Canvas*>& enabledCanvases() { return enabled_.items(); }

    ~Canvas() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    static inline EnabledList<Canvas> enabled_;
};

} // namespace rb
