/*
 * Activates plane_next when the player enters; without one, nothing happens.
 */
#include "course/planesAnim.h"

#include "platform/core/GameObject.h"

namespace rb {

void planesAnim::OnTriggerEnter(GameObject& other) {
    if (other.CompareTag("Player") && plane_next) plane_next->SetActive(true);
}

} // namespace rb
