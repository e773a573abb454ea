/*
 * Supplies the Sky mode's rule set to the shared LevelController and keeps that mode's class-wide
 * instance and flags.
 */
#include "level/Gamemanager.h"

#include "state/Keys.h"

namespace rb {
namespace {
const LevelRules& SkyRules() {
    // Built once on first use and kept until program exit, so the returned reference stays valid
    // for every controller.
    static const LevelRules rules = [] {
        LevelRules r;
        r.water = false;
        r.levelKey = keys::level;
        r.unlockKey = keys::UnlockedLevel;
        r.levels = kSkyLevels;
        r.lastLevelUnlocks = true; // level 29 opens "30", which no button shows
        r.eventPrefix = "GM_SkyMode_";
        r.homeWait = 4.0f;
        r.homeInterstitial = true;
        r.homeWaitAfterAd = 2.0f;
        r.reviveReward = 3;
        r.skipReward = 1;
        r.doubleReward = 5;
        // These point at the class-wide flags themselves, so both sides see the same values.
        r.isBackHome = &Gamemanager::isBackHome;
        r.isRevive = &Gamemanager::isRevive;
        r.isdoublereward = &Gamemanager::isdoublereward;
        return r;
    }();
    return rules;
}
} // namespace

Gamemanager::Gamemanager() : LevelController(SkyRules()) {}

void Gamemanager::ClaimInstance() {
    // The first claimant keeps the place while its reference holds.
    if (!instance) instance = this;
}

void Gamemanager::ResetClassValues() {
    instance.reset();
    isBackHome = false;
    isRevive = false;
    isdoublereward = false;
    isSkip = false;
}

} // namespace rb
