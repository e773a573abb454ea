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
#include <iterator>
#include <string>

#include "ads/AdController.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "menus/manMenueManager.h"
#include "platform/core/Debug.h"

namespace rb {

namespace {

// The level controller that asks for reward code `code` (Sky's the odd codes up to 5, Water's
// the even ones), when its scene is the running one; null for a menu's code or an unknown one.
LevelController* LevelAsking(int code) {
    switch (code) {
    case 1:
    case 3:
    case 5:
        return Gamemanager::instance.get();
    case 0:
    case 2:
    case 4:
        return Gamemanager1::instance.get();
    default:
        return nullptr;
    }
}

struct LevelGrant {
    void (LevelController::*grant)();
    bool* flag; // lowered once granted; may be null
};

// By code, 0 to 5, as in the table above.
const LevelGrant kLevelGrants[] = {
    {&LevelController::GivedoubleReward, nullptr},
    {&LevelController::GiveskipLevelReward, nullptr},
    {&LevelController::GiveskipLevelReward, nullptr},
    {&LevelController::Revive, &Gamemanager::isRevive},
    {&LevelController::Revive, &Gamemanager1::isRevive},
    {&LevelController::GivedoubleReward, &Gamemanager::isdoublereward},
};

} // namespace

void AdController::GiveRewardsMine() {
    if (rewardType >= 0 && rewardType < static_cast<int>(std::size(kLevelGrants))) {
        if (LevelController* controller = LevelAsking(rewardType)) {
            const LevelGrant& g = kLevelGrants[rewardType];
            (controller->*g.grant)();
            if (g.flag) *g.flag = false;
        }
        return;
    }
    switch (rewardType) {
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
    if (LevelController* level = LevelAsking(rewardType))
        level->NoVideoAvailable();
    else if (rewardType == 6 || rewardType == manMenueManager::kTryOnceReward)
        if (manMenueManager* menu = manMenueManager::instance.get()) menu->NoVideoAvailable();
}

} // namespace rb
