#pragma once
// The level controller of a level scene, told once for both modes: Gamemanager (Sky) and
// Gamemanager1 (Water) derive from it and differ only in their LevelRules (keys, ladder length,
// analytics prefix, waits, reward codes) and a few mode steps. It opens the stored level at scene
// start, serves the pause menu, the gear display and the fire effects, runs the completion and
// failure sequences, navigates (restart, reset, home, next) and grants the rewards bought with
// videos (revive, skip, double reward).
//
// Lifetime: one per level scene, ended with it; every sequence it runs ends with it too. What
// outlives the scene is the store and the class-wide values of the two twins.
#include <string>
#include <string_view>
#include <vector>

#include "level/LevelHelpers.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace rb {

class BikeCamera;
class GameObject;
class Rigidbody;
class TypeRegistry;

// Everything in which the two ladders differ that is data rather than steps. The class-wide
// flags are reached through pointers so that one implementation raises the right twin's.
struct LevelRules {
    bool water = false;           // the Water-mode steps: start point, countdown, camera orbit
    std::string_view levelKey;    // current level: "level" / "clevel"
    std::string_view unlockKey;   // highest open level: "UnlockedLevel" / "cUnlockedLevel"
    int levels = 0;               // ladder length; Next and skip after the last level store 0
    bool lastLevelUnlocks = true; // completing the last level still raises the unlock key
    std::string_view eventPrefix; // analytics: "GM_SkyMode_" / "GM_WaterMode_"
    // Home (kii3): seconds before the interstitial, whether there is one, seconds after it.
    float homeWait = 0.0f;
    bool homeInterstitial = false;
    float homeWaitAfterAd = 0.0f;
    // Reward codes handed to ShowRewardedAd.
    int reviveReward = 0, skipReward = 0, doubleReward = 0;
    // The twin's class-wide flags; isdoublereward is null where the mode never raises one.
    bool* isBackHome = nullptr;
    bool* isRevive = nullptr;
    bool* isdoublereward = nullptr;
};

class LevelController : public Component {
public:
    Ref<GameObject> panelGamePlay, panelGamePaus, panelGameCompleat, panelGamefail, loadongPanel;
    Ref<GameObject> WaitForAd, NoadsAvailable;
    Ref<GameObject> singleRewardObj, doubleRewardObj;
    Ref<Text> lvlCoin, totalCoin, leverNum;
    // The failure panel's line saying what ended the run (scene content; may be left out).
    Ref<Text> failReason;
    std::vector<Ref<GameObject>> levelGameobj;
    std::vector<Ref<GameObject>> checkpointsObj;
    Ref<BikeCamera> RACam;
    Ref<GameObject> mancamera;
    Ref<GameObject> NewTarget;
    Ref<GameObject> checkpointPos;
    int level = 0;
    Ref<Scrollbar> Gear;
    Ref<GameObject> gare1, gare2, ReversLght;
    std::vector<Ref<GameObject>> fireSystem;
    bool once = false;
    bool gameOver = false;
    bool Ended = false;

    // Declared by the scenes; no operation uses them.
    Ref<GameObject> morePanel, RateUsPanel, RCCCam, waterpartcles, playerPos, secondaryCam, anim;
    float height = 0.0f;

    // Store pages of the three promoted games (settings).
    std::string crossPromoUrl1 = "market://details?id=com.ridgeback.promo.one";
    std::string crossPromoUrl2 = "market://details?id=com.ridgeback.promo.two";
    std::string crossPromoUrl3 = "market://details?id=com.ridgeback.promo.three";

    void OpenLevel();
    void EndAnim();
    void GameCompleat();
    void Gamefail();
    void ClickPause();
    void clickResume();
    void clickRestare();
    void clickReset();
    void clickHome();
    void clickNext();
    void gareChange();
    void ShowFire();
    void CrossPromoAD1();
    void CrossPromoAD2();
    void CrossPromoAD3();
    void ReviveButton();
    void Revive();
    void GiveReviveReward();
    void chechpoints();
    void skipLevel();
    void GiveskipLevelReward();
    void doubleTheReward();
    void GivedoubleReward();
    void OK_noadsavailable();
    // A rewarded request found no video anywhere: the notice tells the player, its OK closes it.
    void NoVideoAvailable();

    void Start() override;

    const LevelRules& rules() const { return rules_; }

    // How this level run stands: a completion (GameCompleat, or a finish under way), a failure
    // (Gamefail) or a crash the vehicle reports decides it (rules at RunOutcome).
    using Outcome = RunOutcome;
    Outcome outcome() const { return outcome_; }
    // DecideOutcome on this run.
    bool Decide(Outcome o) { return DecideOutcome(outcome_, o); }

    // What failed this run, for the failure panel ("Time's up"), from whatever fails it, beside
    // its Gamefail or its crash. The run's first cause is kept (a wreck rolling into the water
    // afterwards does not change it); a revive clears it.
    void SayWhyFailed(std::string_view why);
    const std::string& failWhy() const { return failWhy_; }

protected:
    explicit LevelController(const LevelRules& rules) : rules_(rules) {}

    // Puts this controller into its twin's class-wide `instance` when that is empty (a
    // controller of an unloaded scene reads as empty).
    virtual void ClaimInstance() = 0;
    // Water: finds the start point and puts the vehicle there (its rotation kept). Sky places the
    // vehicle through the spawn instead.
    virtual void PlaceAtStartPoint() {}
    // Where a revive without a checkpoint puts the vehicle (Water), or null.
    virtual GameObject* StartPoint() const { return nullptr; }

    // The delayed sequences. Sky fails through GameFailDelay, Water through Delayfail; both
    // run the same steps with the mode's order of the last one.
    Routine GameCompleteDelay();
    Routine GameFailDelay();
    Routine Delayfail();
    Routine kii();
    Routine kii2();
    Routine kii3();

    // The vehicle's rigid body, or null when there is no vehicle.
    Rigidbody* VehicleBody() const;
    // Loads the scene this controller belongs to again (end of frame).
    void ReloadScene() const;

private:
    Routine FailSequence();
    std::string Event(std::string_view what) const;

    LevelRules rules_;
    Outcome outcome_ = Outcome::Open;
    std::string failWhy_;
};

// Registers LevelController, Gamemanager, Gamemanager1, CarManager, LevelComplete,
// checkpointEnter, Timer, Timer1, TimerSet and the run-value resets of the level folder.
void RegisterLevelTypes(TypeRegistry& registry);

} // namespace rb
