#pragma once
// A second layout for a window taller than it is wide (a phone held upright). A canvas that
// follows the width shrinks everything in such a window; an element with this component grows
// there by `scale` about its pivot (text with it) and its anchored position is scaled too and
// shifted by `offset`, so that a group of elements anchored to the same corner keeps its
// arrangement. Back in a wide window the element's own layout returns. Checked once a frame; a
// frame without a change of shape writes nothing.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class PortraitLayout : public Component {
public:
    float scale = 1.5f;
    Vector2 offset{0, 0}; // canvas units, added after the position is scaled

    void Awake() override;
    void Update() override;

private:
    Vector2 wide_{0, 0}; // the element's anchored position in a wide window
    bool tall_ = false;
    bool applied_ = false;
};

} // namespace rb
