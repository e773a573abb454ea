/*
 * Awake schedules a single call by name, which copies the head's material colour into headColour_.
 */
#include "obstacles/Hammer.h"

#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void Hammer::Awake() {
    // The string is the operation name registered in ObstacleTypes.cpp; keep the two spelled
    // alike.
    Invoke("JerkMovement", timeDelay);
}

void Hammer::JerkMovement() {
    GameObject* head = CubeTrans3.get();
    if (!head) return;
    if (auto* r = head->GetComponent<MeshRenderer>()) headColour_ = r->material.color;
}

} // namespace rb
