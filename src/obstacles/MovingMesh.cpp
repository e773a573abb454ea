/*
 * Recomputes the offset from total elapsed time on each Update, so a value written to Offset
 * elsewhere does not last.
 */
#include "obstacles/MovingMesh.h"

#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void MovingMesh::Update() {
    // Changing Scroll mid-run makes the offset jump: at 10 s, going from 0.5 to 0.55 takes it from
    // 5 to 5.5.
    Offset = Scroll * static_cast<float>(Time::time);
    if (MeshRenderer* r = renderer.get()) r->material.mainTextureOffset = Vector2{Offset, 0.0f};
}

} // namespace rb
