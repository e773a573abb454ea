/*
 * Records a pass in two places: the class-wide flag says that a checkpoint was reached, and the
 * controller learns which one.
 */
#include "level/checkpointEnter.h"

#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"

namespace rb {

void checkpointEnter::OnTriggerEnter(GameObject& other) {
    if (!other.CompareTag("Player")) return;
    checkpointTriger = true;
    if (auto* sound = GetComponent<AudioSource>()) sound->SetEnabled(true);
    if (Transform* marker = transform().GetChild(0)) marker->gameObject().SetActive(false);
    // `waterMode` decides which reference counts; the casts give both arms the one type the
    // conditional needs.
    LevelController* controller =
        waterMode ? static_cast<LevelController*>(gm1.get()) : static_cast<LevelController*>(gm.get());
    if (controller) controller->checkpointPos = &gameObject();
}

} // namespace rb
