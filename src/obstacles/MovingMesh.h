#pragma once
// A conveyor belt: scrolls the main texture of its renderer's own material along u by Scroll
// texture widths per second of the game's elapsed scaled time.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class MeshRenderer;

class MovingMesh : public Component {
public:
    float Scroll = 0.5f; // texture widths per second
    Ref<MeshRenderer> renderer;
    float Offset = 0.0f; // the offset last applied, texture widths

    void Update() override;
};

} // namespace rb
