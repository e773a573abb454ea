#pragma once
// The controller of the main-menu scene (build index 0), to which both level scenes return. It
// owns the menu's panels and the operations their buttons call: the way from the main panel
// through the garage and the mode choice to a level list and a level, the coin display, sound,
// the avatar and name, the quit confirmation, the overlays and the store and web links.
//
// Lifetime: one per menu scene, ended with it; the two loading sequences end with it too (the
// level scene they load replaces it). What outlives the scene is the store and the class-wide
// values below.
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

namespace rb {

class GameObject;
class TypeRegistry;

class manMenueManager : public Component {
public:
    Ref<GameObject> ManmenuePanel, CarselectionPanel, levelSelectionPanel, levelSelectionPanelCity;
    Ref<GameObject> QuitPanel;
    // Children are the level buttons, child k = ladder level k; each button's child 1 is its lock.
    Ref<GameObject> levelBtnPanel, clevelBtnPanel;
    Ref<GameObject> loasongPanel, ModePanel;
    Ref<GameObject> privacypolicy, setting, store; // overlays on the main panel
    Ref<GameObject> CarLockedPanel;
    Ref<Text> CLText;
    Ref<GameObject> TryItOncePanel;
    Ref<GameObject> NoadsAvailable; // notice that no video could be had, closed by its OK
    Ref<Text> coins;
    Ref<GameObject> btnSoundOn, btnsoundOff; // exactly one is visible
    Ref<GameObject> mancamera;               // carries the menu's audio listener
    Ref<Text> playerName, feildName;
    std::vector<Ref<Image>> Avatars; // indexed by the stored "Avatar", 0..2
    Ref<Image> avatarImage;

    // Store and web addresses (settings): this game's store page, the developer's store page,
    // the privacy-policy page, the third promoted game's store page.
    std::string rateUrl = "market://details?id=com.ridgeback.game";
    std::string moreUrl = "market://search?q=pub:Ridgeback+Games";
    std::string privacyUrl = "https://ridgeback.games/privacy";
    std::string crossPromoUrl3 = "market://details?id=com.ridgeback.promo.three";

    // Build indices of the level scenes, relative to the menu's own.
    static constexpr int kSkyOffset = 1;
    static constexpr int kWaterOffset = 2;
    // Game seconds between a level button and its scene load.
    static constexpr float kLoadingWait = 4.0f;

    // Class-wide run values.
    static inline Ref<manMenueManager> instance;
    static inline bool ft = false;     // the run's first menu start has happened
    static inline bool isCash = false; // a menu video is pending; nothing reads it
    static void ResetClassValues();

    void Start() override;
    void Update() override;

    void clickPlay();
    void clickSelect();
    void BackFromGarage();
    void SelectCar();
    void ClassicMode();
    void CityMode();
    void LevelPLay(int i);
    void LevelPLayCity(int i);
    void checkLock();
    void UpdateCoins();
    void soundOnn();
    void soundOff();
    void backClick();
    void clickQuitYes();
    void clickNo();
    void clickRate();
    void clickMore();
    void yesprivacy();
    void CrossPromoAD3();
    void carIsLocked(int a);
    void tryOnce();
    void WatchVideoToTry();
    void WatchVideoToGetFreeCash();
    void GiveCashReward();
    // A finished try-once video: the vehicle on show in the garage rides the next level once.
    void GiveTryReward();
    static constexpr int kTryOnceReward = 7;
    // A video request of this menu found no video anywhere.
    void NoVideoAvailable();
    void ChooseAvatar(int num);
    void setName();
    void showBanners();
    void hideBanners();
    void showBannerMainMenu();

private:
    // The stored name (when one was entered) and avatar on the main panel.
    void ShowProfile();
    void ShowAvatar();
    void PickMode(std::string_view picked, std::string_view other, const Ref<GameObject>& list,
                  const char* event);
    void StartLevel(std::string_view levelKey, int i, const Ref<GameObject>* hideList);
    Routine waitandloadgame();
    Routine waitandloadgamecity();
};

void RegisterMenuTypes(TypeRegistry& registry);

} // namespace rb
