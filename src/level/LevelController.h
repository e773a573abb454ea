#pragma once
// The level controller of a level scene, told once for both modes: Gamemanager (Sky) and
// Gamemanager1 (Water) derive from it and differ only in their LevelRules (keys, ladder length,
// analytics prefix) and a few mode steps. It opens the stored level at scene start, serves the
// pause menu, the gear display and the fire effects, runs the completion and failure sequences,
// navigates (restart, reset, home, next) and grants the rewards bought with videos (revive, skip,
// double reward).
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace rb {

class BikeCamera;
class GameObject;
class TypeRegistry;

class LevelController : public Component {
public:
    Ref<GameObject> panelGamePlay, panelGamePaus, panelGameCompleat, panelGamefail, loadongPanel;
    Ref<GameObject> WaitForAd, NoadsAvailable;
    Ref<GameObject> singleRewardObj, doubleRewardObj;
    Ref<Text> lvlCoin, totalCoin, leverNum;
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

    // Store pages of the three promoted games (settings).
    std::string crossPromoUrl1, crossPromoUrl2, crossPromoUrl3;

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
};

// Registers LevelController, Gamemanager, Gamemanager1, CarManager, LevelComplete,
// checkpointEnter, Timer, Timer1, TimerSet and the run-value resets of the level folder.
void RegisterLevelTypes(TypeRegistry& registry);

} // namespace rb
