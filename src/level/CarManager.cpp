#include "level/CarManager.h"

#include <cstdio>

#include "garage/GarageManager.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "level/LevelHelpers.h"
#include "platform/bike/BikeCamera.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/render/MeshRenderer.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

void CarManager::Awake() {
    player = StoredIndexInRange(selectionKey, PrefStore::GetInt(selectionKey), Players.size(), "Players");
    // A vehicle lent by a try-once video rides this one level start.
    if (selectionKey == keys::SelectedCar)
        if (const std::optional<int> lent = GarageManager::TakeLent();
            lent && static_cast<std::size_t>(*lent) < Players.size())
            player = *lent;
    if (parent) parent->SetActive(true);
    if (GameObject* vehicle = Vehicle()) {
        vehicle->SetActive(true);
        // The garage's vehicles wear the paint they were given there (a stage's trucks do not
        // come from the garage).
        if (selectionKey == keys::SelectedCar)
            if (Transform* body = vehicle->transform().Find("Frame"))
                GarageManager::WearPaint(player, body->gameObject().GetComponent<MeshRenderer>());
    }
    // The camera's lists of bodies and riders are in the order of Players.
    if (cam) {
        cam->a = player;
        cam->b = player;
    }
    if (waterlevel)
        Invoke("playerset1", 0.6f);
    else
        Invoke("playerset", 0.5f);
}

LevelController* CarManager::Controller() const {
    return waterlevel ? static_cast<LevelController*>(gm1.get()) : static_cast<LevelController*>(gm.get());
}

GameObject* CarManager::Vehicle() const {
    return static_cast<std::size_t>(player) < Players.size() ? Players[static_cast<std::size_t>(player)].get()
                                                             : nullptr;
}

void CarManager::HandOver(LevelController* controller) {
    if (controller) {
        if (controller->mancamera) controller->mancamera->SetActive(true);
        if (controller->loadongPanel) controller->loadongPanel->SetActive(false);
    }
    if (GameObject* vehicle = Vehicle()) vehicle->SetActive(true);
}

void CarManager::playerset() {
    HandOver(gm.get());
    if (GameObject* vehicle = Vehicle(); vehicle && startPosition)
        vehicle->transform().SetLocalPosition(startPosition->transform().localPosition());
}

void CarManager::playerset1() {
    // The Water controller has already put the vehicle at "startPos" when it opened the level.
    HandOver(gm1.get());
}

void CarManager::StartGame() {
    if (LevelController* controller = Controller()) controller->EndAnim();
    if (GameObject* vehicle = Vehicle()) {
        const Vector3 p = vehicle->transform().localPosition();
        char buf[96];
        std::snprintf(buf, sizeof buf, "(%.2f, %.2f, %.2f)", static_cast<double>(p.x),
                      static_cast<double>(p.y), static_cast<double>(p.z));
        Debug::Log(buf);
    }
}

} // namespace rb
