#include "level/Gamemanager1.h"

#include "platform/bike/BikeCamera.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "state/Keys.h"

namespace rb {
namespace {
const LevelRules& WaterRules() {
    static const LevelRules rules = [] {
        LevelRules r;
        r.water = true;
        r.levelKey = keys::clevel;
        r.unlockKey = keys::cUnlockedLevel;
        r.levels = kWaterLevels;
        r.lastLevelUnlocks = false; // finishing level 9 leaves "cUnlockedLevel" as it is
        r.eventPrefix = "GM_WaterMode_";
        r.homeWait = 5.0f;
        r.homeInterstitial = false;
        r.homeWaitAfterAd = 0.0f;
        r.reviveReward = 4;
        r.skipReward = 2;
        r.doubleReward = 0;
        r.isBackHome = &Gamemanager1::isBackHome;
        r.isRevive = &Gamemanager1::isRevive;
        r.isdoublereward = nullptr; // the Water double reward raises no flag
        return r;
    }();
    return rules;
}
} // namespace

Gamemanager1::Gamemanager1() : LevelController(WaterRules()) {}

void Gamemanager1::ClaimInstance() {
    if (!instance) instance = this;
}

void Gamemanager1::PlaceAtStartPoint() {
    startposition = GameObject::Find("startPos");
    if (NewTarget && startposition) NewTarget->transform().SetPosition(startposition->transform().position());
}

GameObject* Gamemanager1::StartPoint() const {
    return startposition.get();
}

void Gamemanager1::ResetClassValues() {
    instance.reset();
    isBackHome = false;
    isRevive = false;
    isdoublereward = false;
    isSkip = false;
}

void Gamemanager1::Update() {
    // 10 degrees per second of game time, about the vehicle's own up axis, so it stands still in
    // a pause like everything else.
    if (Ended && RACam && NewTarget) {
        const Transform& vehicle = NewTarget->transform();
        RACam->transform().RotateAround(vehicle.position(), vehicle.up(), Time::deltaTime * 10.0f);
    }
    const bool resultShown = (panelGamefail && panelGamefail->activeSelf()) ||
                             (panelGameCompleat && panelGameCompleat->activeSelf());
    if (gameOver && !resultShown) Ended = true;
}

} // namespace rb
