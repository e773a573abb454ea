// Reward dispatch: a finished rewarded video grants `rewardType` to the screen that asked for it.
//
//   code  granted on                    operation            flag lowered after
//   0     Gamemanager1::instance        GivedoubleReward     -
//   1     Gamemanager::instance         GiveskipLevelReward  -
//   2     Gamemanager1::instance        GiveskipLevelReward  -
//   3     Gamemanager::instance         Revive               Gamemanager::isRevive
//   4     Gamemanager1::instance        Revive               Gamemanager1::isRevive
//   5     Gamemanager::instance         GivedoubleReward     Gamemanager::isdoublereward
//   6     manMenueManager::instance     GiveCashReward       manMenueManager::isCash
//   7     manMenueManager::instance     GiveTryReward        manMenueManager::isCash
//
// A controller whose scene has gone reads as empty, so a video that finishes after the player
// left the screen grants nothing and leaves the flag raised.
#include <string>

#include "ads/AdController.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "menus/manMenueManager.h"
#include "platform/core/Debug.h"

namespace rb {

namespace {

using LevelGrant = void (LevelController::*)();

// Grants through a level controller when its scene is the running one.
template <class Twin>
void Grant(LevelGrant grant, bool* flag) {
    Twin* controller = Twin::instance.get();
    if (!controller) return;
    (controller->*grant)();
    if (flag) *flag = false;
}

} // namespace

void AdController::GiveRewardsMine() {
    switch (rewardType) {
    case 0:
        Grant<Gamemanager1>(&LevelController::GivedoubleReward, nullptr);
        return;
    case 1:
        Grant<Gamemanager>(&LevelController::GiveskipLevelReward, nullptr);
        return;
    case 2:
        Grant<Gamemanager1>(&LevelController::GiveskipLevelReward, nullptr);
        return;
    case 3:
        Grant<Gamemanager>(&LevelController::Revive, &Gamemanager::isRevive);
        return;
    case 4:
        Grant<Gamemanager1>(&LevelController::Revive, &Gamemanager1::isRevive);
        return;
    case 5:
        Grant<Gamemanager>(&LevelController::GivedoubleReward, &Gamemanager::isdoublereward);
        return;
    case 6:
        if (manMenueManager* menu = manMenueManager::instance.get()) {
            menu->GiveCashReward();
            manMenueManager::isCash = false;
        }
        return;
    case manMenueManager::kTryOnceReward:
        if (manMenueManager* menu = manMenueManager::instance.get()) {
            menu->GiveTryReward();
            manMenueManager::isCash = false;
        }
        return;
    default:
        // No screen asks for such a code; a finished video for it grants nothing.
        Debug::LogError("ads: reward code " + std::to_string(rewardType) +
                        " grants nothing (codes are 0 to 7)");
        return;
    }
}

void AdController::NoRewardedVideo() {
    LevelController* level = nullptr;
    switch (rewardType) {
    case 1:
    case 3:
    case 5:
        level = Gamemanager::instance.get();
        break;
    case 0:
    case 2:
    case 4:
        level = Gamemanager1::instance.get();
        break;
    case 6:
    case manMenueManager::kTryOnceReward:
        if (manMenueManager* menu = manMenueManager::instance.get()) menu->NoVideoAvailable();
        return;
    default:
        return;
    }
    if (level) level->NoVideoAvailable();
}

} // namespace rb
