#pragma once
// What a canvas shows: images and text labels. Their enable switch is the component's; a disabled
// graphic is neither drawn nor hit by pointers.
#include <cstdint>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/TextAnchor.h"

namespace rb {

class Graphic : public Component {
public:
    Color color = Color::white();
    // Whether pointers hit it. A hit graphic takes the pointer: the nearest button (or other
    // widget) at or above it in the hierarchy gets the press; with none, the press goes nowhere,
    // which is how an overlay blocks the buttons below it.
    bool raycastTarget = true;

    virtual bool isText() const = 0;
};

// What a plain image (one without a sprite) draws in its box. Shapes are drawn as geometry, so
// they stay sharp at every screen size.
enum class ImageShape : uint8_t {
    Rectangle,
    Circle, // the largest circle the box holds, about its centre
    Ring,   // a band along that circle's edge, ringWidth of the radius wide
};

class Image : public Graphic {
public:
    // Sprite by name (content/sprites/<name>.png); empty: a plain shape of `color`.
    std::string sprite;
    // 0..1: the share drawn. Rectangles and sprites fill from the left (progress bars); circles
    // and rings sweep clockwise from the top (dial arcs; turn the object to start elsewhere).
    // 1 draws it whole.
    float fillAmount = 1.0f;
    ImageShape shape = ImageShape::Rectangle;
    float ringWidth = 0.15f; // Ring: the band's width as a share of the radius, 0..1
    // Rectangle without a sprite: corners rounded by this radius (canvas units; never more than
    // half the shorter side), and a raised look of this strength, 0..1 (lighter at the top,
    // darker at the bottom, with a highlight along the top and a soft shadow below). 0 and 0 draw
    // the flat box.
    float cornerRadius = 0.0f;
    float shading = 0.0f;

    bool isText() const override { return false; }
};

class Text : public Graphic {
public:
    Text() { color = Color{50.0f / 255, 50.0f / 255, 50.0f / 255, 1}; }

    std::string text;
    // Canvas units; the host draws it at fontSize times the canvas scale, in pixels.
    int fontSize = 14;
    TextAnchor alignment = TextAnchor::UpperLeft;
    // Kept on one line: too wide for its box, it is drawn smaller (down to kMinFitScale of its
    // size), then cut with an ellipsis. Otherwise it wraps at words.
    bool singleLine = false;
    static constexpr float kMinFitScale = 0.6f;

    bool isText() const override { return true; }
};

} // namespace rb
