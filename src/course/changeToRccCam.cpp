/*
 * Swaps two camera objects when the player enters, and resets the time scale even if neither is
 * set.
 */
#include "course/changeToRccCam.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"

namespace rb {

void changeToRccCam::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    if (rccCaaam) rccCaaam->SetActive(true);
    if (sideCam) sideCam->SetActive(false);
    Time::timeScale = 1.0f;
}

} // namespace rb
