#include "menus/manMenueManager.h"

// Sections:
//   1. scene start
//   2. navigation between the panels, the Back key and quitting
//   3. level lists and starting a level
//   4. coins, sound, avatar and name
//   5. locked vehicles, videos, banners and links

#include <cstdint>
#include <exception>
#include <optional>
#include <string>

#include "ads/AdController.h"
#include "garage/GarageManager.h"
#include "level/Gamemanager.h"
#include "level/Gamemanager1.h"
#include "platform/audio/AudioListener.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/core/Reflect.h"
#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/Application.h"
#include "platform/store/PrefStore.h"
#include "platform/ui/InputField.h"
#include "state/Keys.h"
#include "state/PlayerName.h"
#include "state/RunValues.h"

namespace rb {
namespace {

// Scene references are scene data; a missing one skips its step instead of stopping the menu.
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

bool IsOn(const Ref<GameObject>& o) {
    return o && o->activeSelf();
}

AdController* Ads() {
    return AdController::Instance.get();
}

void Default(std::string_view key, int value) {
    if (!PrefStore::HasKey(key)) PrefStore::SetInt(key, value);
}

// Children 0..unlocked of a level-button container become interactable with their lock image
// (child 1) switched off; every other button is locked and keeps the lock image the scene gave
// it. An unlock index past the last button opens them all.
void OpenUpTo(const Ref<GameObject>& container, int unlocked) {
    if (!container) return;
    Transform& list = container->transform();
    const int n = list.childCount();
    for (int k = 0; k < n; ++k)
        if (Button* b = list.GetChild(k)->gameObject().GetComponent<Button>()) b->interactable = false;
    for (int k = 0; k <= unlocked && k < n; ++k) {
        Transform* child = list.GetChild(k);
        if (Button* b = child->gameObject().GetComponent<Button>()) b->interactable = true;
        if (child->childCount() > 1)
            if (Image* lock = child->GetChild(1)->gameObject().GetComponent<Image>()) lock->SetEnabled(false);
    }
}

} // namespace

void manMenueManager::ResetClassValues() {
    instance = {};
    ft = false;
    isCash = false;
}

// ---------------------------------------------------------------------------------------------
// 1. Scene start

void manMenueManager::Start() {
    if (!instance) instance = this;

    if (!ft) {
        ft = true;
    } else if (AdController* ads = Ads()) {
        // A failing ad call ends the banner step only; the menu still opens.
        try {
            ads->HideRectBannerAd();
            ads->ShowBannerAd();
            ads->ShowBannerTopLeftAd();
        } catch (const std::exception& e) {
            Debug::LogError(std::string("main menu banners: ") + e.what());
        }
    }

    Default(keys::level, 0);
    Default(keys::clevel, 0);
    Default(keys::UnlockedLevel, 0);
    Default(keys::cUnlockedLevel, 0);
    Default(keys::next, 0);
    Default(keys::sound, 1);

    checkLock();

    if (PrefStore::GetInt(keys::next) == 1) {
        clickSelect();
        PrefStore::SetInt(keys::next, 0);
    }
    if (PrefStore::GetInt(keys::sound) == 0) soundOnn();

    Default(keys::coins, 100);
    Default(keys::UnlockedLevel, 0);
    Default(keys::cUnlockedLevel, 0);
    Default(keys::level, 0);

    UpdateCoins();
    // The avatar and name as the player left them in an earlier run.
    ShowProfile();

    if (Gamemanager::isBackHome) {
        Gamemanager::isBackHome = false;
        Show(ManmenuePanel, false);
        Show(levelSelectionPanel, true);
    } else if (Gamemanager1::isBackHome) {
        Gamemanager1::isBackHome = false;
        Show(ManmenuePanel, false);
        Show(levelSelectionPanelCity, true);
    }
}

void manMenueManager::Update() {
    if (Input::GetKeyDown(KeyCode::Escape)) backClick();
}

// ---------------------------------------------------------------------------------------------
// 2. Navigation

void manMenueManager::clickPlay() {
    Show(ManmenuePanel, false);
    Show(CarselectionPanel, true);
    Analytics::LogEvent("MainMenu_Button_Play");
}

void manMenueManager::clickSelect() {
    Show(ManmenuePanel, false);
    Show(CarselectionPanel, true);
}

void manMenueManager::BackFromGarage() {
    Show(ManmenuePanel, true);
    Show(CarselectionPanel, false);
}

void manMenueManager::SelectCar() {
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
        ads->ShowInterstitialAd();
    }
    Show(ModePanel, true);
    Show(CarselectionPanel, false);
    Analytics::LogEvent("MainMenu_Button_CarSelect");
}

void manMenueManager::ClassicMode() {
    PickMode(keys::ClassicMode, keys::CityMode, levelSelectionPanel, "MainMenu_Button_SkyMode");
}

void manMenueManager::CityMode() {
    PickMode(keys::CityMode, keys::ClassicMode, levelSelectionPanelCity, "MainMenu_Button_WaterMode");
}

// The mode buttons differ only in their keys, their list and their event.
void manMenueManager::PickMode(std::string_view picked, std::string_view other, const Ref<GameObject>& list,
                               const char* event) {
    PrefStore::SetInt(picked, 1);
    PrefStore::SetInt(other, 0);
    Show(list, true);
    Show(ManmenuePanel, false);
    Analytics::LogEvent(event);
}

// A panel counts by its own switch here, whatever its parents show.
void manMenueManager::backClick() {
    // A dialog over the garage (a locked bike's message, the try-once offer) closes first: Back
    // must not leave the garage from under it and open the quit question beneath it.
    if (IsOn(NoadsAvailable)) {
        Show(NoadsAvailable, false);
        return;
    }
    if (IsOn(CarLockedPanel) || IsOn(TryItOncePanel)) {
        Show(CarLockedPanel, false);
        Show(TryItOncePanel, false);
        return;
    }
    // A level list lies over the mode choice (its mode button leaves that on): Back goes back to
    // the choice, as the list's own Back button does. Left on, the list stayed beneath the main
    // panel and then showed through the garage.
    if (IsOn(levelSelectionPanel) || IsOn(levelSelectionPanelCity)) {
        Show(levelSelectionPanel, false);
        Show(levelSelectionPanelCity, false);
        Show(ModePanel, true);
        return;
    }
    if (IsOn(ModePanel)) {
        Show(ModePanel, false);
        Show(ManmenuePanel, true);
        return;
    }
    if (IsOn(privacypolicy) || IsOn(setting) || IsOn(store)) {
        Show(privacypolicy, false);
        Show(setting, false);
        Show(store, false);
        return;
    }
    if (IsOn(CarselectionPanel)) {
        BackFromGarage();
        return;
    }
    if (IsOn(ManmenuePanel)) {
        Show(QuitPanel, true);
        Show(ManmenuePanel, false);
        return;
    }
    if (IsOn(QuitPanel)) {
        Show(QuitPanel, false);
        Show(ManmenuePanel, true);
    }
}

void manMenueManager::clickQuitYes() {
    Application::Quit();
}

void manMenueManager::clickNo() {
    Show(ManmenuePanel, true);
    Show(QuitPanel, false);
}

// ---------------------------------------------------------------------------------------------
// 3. Level lists and level start

void manMenueManager::checkLock() {
    OpenUpTo(levelBtnPanel, PrefStore::GetInt(keys::UnlockedLevel));
    OpenUpTo(clevelBtnPanel, PrefStore::GetInt(keys::cUnlockedLevel));
}

void manMenueManager::LevelPLay(int i) {
    StartLevel(keys::level, i, nullptr);
    StartRoutine(waitandloadgame());
}

// The Water list goes away under the loading panel; the Sky list stays under it.
void manMenueManager::LevelPLayCity(int i) {
    StartLevel(keys::clevel, i, &levelSelectionPanelCity);
    StartRoutine(waitandloadgamecity());
}

void manMenueManager::StartLevel(std::string_view levelKey, int i, const Ref<GameObject>* hideList) {
    Time::timeScale = 1.0f;
    Show(loasongPanel, true);
    if (hideList) Show(*hideList, false);
    PrefStore::SetInt(levelKey, i);
    if (AdController* ads = Ads()) {
        ads->HideBannerAd();
        ads->ShowRectBannerAd();
        ads->ShowInterstitialAd();
    }
}

Routine manMenueManager::waitandloadgame() {
    co_await Wait(kLoadingWait);
    SceneManager::LoadScene(gameObject().scene().buildIndex() + kSkyOffset);
}

Routine manMenueManager::waitandloadgamecity() {
    co_await Wait(kLoadingWait);
    SceneManager::LoadScene(gameObject().scene().buildIndex() + kWaterOffset);
}

// ---------------------------------------------------------------------------------------------
// 4. Coins, sound, avatar and name

void manMenueManager::UpdateCoins() {
    if (coins) coins->text = std::to_string(PrefStore::GetInt(keys::coins));
}

// Named for the button that shows while sound is on: pressing it mutes.
void manMenueManager::soundOnn() {
    Show(btnSoundOn, false);
    Show(btnsoundOff, true);
    PrefStore::SetInt(keys::sound, 0);
    AudioListener::volume = 0.0f;
    if (mancamera)
        if (AudioListener* l = mancamera->GetComponent<AudioListener>()) l->SetEnabled(false);
}

void manMenueManager::soundOff() {
    Show(btnSoundOn, true);
    Show(btnsoundOff, false);
    AudioListener::volume = 1.0f;
    if (mancamera)
        if (AudioListener* l = mancamera->GetComponent<AudioListener>()) l->SetEnabled(true);
    PrefStore::SetInt(keys::sound, 1);
}

void manMenueManager::GiveCashReward() {
    const int32_t balance = PrefStore::GetInt(keys::coins);
    // A hand-edited balance at the top of the range stays there instead of wrapping negative.
    PrefStore::SetInt(keys::coins, balance > INT32_MAX - 100 ? INT32_MAX : balance + 100);
    UpdateCoins();
}

void manMenueManager::ChooseAvatar(int num) {
    if (num >= 0 && num <= 2) PrefStore::SetInt(keys::Avatar, num);
}

void manMenueManager::setName() {
    // The avatar buttons confirm the name too: an empty field (a player who only picked a
    // picture) keeps the name there is instead of blanking it.
    const bool typed = feildName && feildName->text.find_first_not_of(" \t") != std::string::npos;
    if (playerName && typed) {
        playerName->text = feildName->text;
        // Kept for the next run, like the avatar choice.
        StorePlayerName(feildName->text);
    }
    ShowAvatar();
}

void manMenueManager::ShowProfile() {
    if (const std::optional<std::string> name = StoredPlayerName()) {
        if (playerName) playerName->text = *name;
        // The settings' field starts from it too, so confirming it there keeps the name.
        if (feildName) {
            InputField* field = feildName->transform().parent()
                                    ? feildName->transform().parent()->gameObject().GetComponent<InputField>()
                                    : nullptr;
            if (field)
                field->SetTextWithoutNotify(*name);
            else
                feildName->text = *name;
        }
    }
    ShowAvatar();
}

void manMenueManager::ShowAvatar() {
    // "Avatar" is only ever written as 0..2; a hand-edited value shows no picture.
    const int a = PrefStore::GetInt(keys::Avatar);
    if (!avatarImage) return;
    if (a < 0 || a >= static_cast<int>(Avatars.size()) || !Avatars[a]) {
        Debug::LogError("main menu: no avatar picture " + std::to_string(a) + " for \"Avatar\"");
        return;
    }
    avatarImage->sprite = Avatars[a]->sprite;
    avatarImage->color = Avatars[a]->color;
}

// ---------------------------------------------------------------------------------------------
// 5. Locked vehicles, videos, banners and links

void manMenueManager::carIsLocked(int a) {
    Show(CarLockedPanel, true);
    if (CLText) CLText->text = "This Car Will Unlock After Playing " + std::to_string(a) + " Levels";
}

void manMenueManager::tryOnce() {
    Show(TryItOncePanel, true);
}

void manMenueManager::WatchVideoToTry() {
    isCash = true;
    // Its own code: the skip-level code the level controllers use has nobody to grant it here.
    if (AdController* ads = Ads()) ads->ShowRewardedAd(kTryOnceReward);
}

void manMenueManager::GiveTryReward() {
    // The vehicle on show in the garage is the one the offer was made for.
    const GarageManager* garage = nullptr;
    Runtime::Current().ForEachObject([&](GameObject& o) {
        if (!garage) garage = o.GetComponent<GarageManager>();
    });
    if (!garage) return;
    GarageManager::lent = garage->slectedCar;
    // The promise kept at once: the offer closes and the player goes on to the mode choice, as
    // after Select (without its interstitial: a video was just watched).
    Show(TryItOncePanel, false);
    Show(CarLockedPanel, false);
    Show(CarselectionPanel, false);
    Show(ModePanel, true);
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
    }
}

void manMenueManager::NoVideoAvailable() {
    Show(NoadsAvailable, true);
}

void manMenueManager::WatchVideoToGetFreeCash() {
    isCash = true;
    if (AdController* ads = Ads()) ads->ShowRewardedAd(6);
}

void manMenueManager::showBanners() {
    if (AdController* ads = Ads()) {
        ads->ShowBannerAd();
        ads->ShowRectBannerAd();
    }
}

void manMenueManager::hideBanners() {
    if (AdController* ads = Ads()) {
        ads->HideBannerAd();
        ads->HideRectBannerAd();
    }
}

void manMenueManager::showBannerMainMenu() {
    if (AdController* ads = Ads()) {
        ads->HideRectBannerAd();
        ads->ShowBannerAd();
    }
}

void manMenueManager::clickRate() {
    Application::OpenURL(rateUrl);
}

void manMenueManager::clickMore() {
    Application::OpenURL(moreUrl);
}

void manMenueManager::yesprivacy() {
    Application::OpenURL(privacyUrl);
}

void manMenueManager::CrossPromoAD3() {
    Application::OpenURL(crossPromoUrl3);
}

// ---------------------------------------------------------------------------------------------

void RegisterMenuTypes(TypeRegistry& r) {
    using M = manMenueManager;
    reflect::Component<M>(r, "manMenueManager")
        .Field("ManmenuePanel", &M::ManmenuePanel)
        .Field("CarselectionPanel", &M::CarselectionPanel)
        .Field("levelSelectionPanel", &M::levelSelectionPanel)
        .Field("levelSelectionPanelCity", &M::levelSelectionPanelCity)
        .Field("QuitPanel", &M::QuitPanel)
        .Field("levelBtnPanel", &M::levelBtnPanel)
        .Field("clevelBtnPanel", &M::clevelBtnPanel)
        .Field("loasongPanel", &M::loasongPanel)
        .Field("ModePanel", &M::ModePanel)
        .Field("privacypolicy", &M::privacypolicy)
        .Field("setting", &M::setting)
        .Field("store", &M::store)
        .Field("CarLockedPanel", &M::CarLockedPanel)
        .Field("CLText", &M::CLText)
        .Field("TryItOncePanel", &M::TryItOncePanel)
        .Field("NoadsAvailable", &M::NoadsAvailable)
        .Field("coins", &M::coins)
        .Field("btnSoundOn", &M::btnSoundOn)
        .Field("btnsoundOff", &M::btnsoundOff)
        .Field("mancamera", &M::mancamera)
        .Field("playerName", &M::playerName)
        .Field("feildName", &M::feildName)
        .Field("Avatars", &M::Avatars)
        .Field("avatarImage", &M::avatarImage)
        .Field("rateUrl", &M::rateUrl)
        .Field("moreUrl", &M::moreUrl)
        .Field("privacyUrl", &M::privacyUrl)
        .Field("crossPromoUrl3", &M::crossPromoUrl3)
        .Op("clickPlay", &M::clickPlay)
        .Op("clickSelect", &M::clickSelect)
        .Op("BackFromGarage", &M::BackFromGarage)
        .Op("SelectCar", &M::SelectCar)
        .Op("ClassicMode", &M::ClassicMode)
        .Op("CityMode", &M::CityMode)
        .Op("LevelPLay", &M::LevelPLay)
        .Op("LevelPLayCity", &M::LevelPLayCity)
        .Op("checkLock", &M::checkLock)
        .Op("UpdateCoins", &M::UpdateCoins)
        .Op("soundOnn", &M::soundOnn)
        .Op("soundOff", &M::soundOff)
        .Op("backClick", &M::backClick)
        .Op("clickQuitYes", &M::clickQuitYes)
        .Op("clickNo", &M::clickNo)
        .Op("clickRate", &M::clickRate)
        .Op("clickMore", &M::clickMore)
        .Op("yesprivacy", &M::yesprivacy)
        .Op("CrossPromoAD3", &M::CrossPromoAD3)
        .Op("carIsLocked", &M::carIsLocked)
        .Op("tryOnce", &M::tryOnce)
        .Op("WatchVideoToTry", &M::WatchVideoToTry)
        .Op("WatchVideoToGetFreeCash", &M::WatchVideoToGetFreeCash)
        .Op("GiveCashReward", &M::GiveCashReward)
        .Op("NoVideoAvailable", &M::NoVideoAvailable)
        .Op("GiveTryReward", &M::GiveTryReward)
        .Op("ChooseAvatar", &M::ChooseAvatar)
        .Op("setName", &M::setName)
        .Op("showBanners", &M::showBanners)
        .Op("hideBanners", &M::hideBanners)
        .Op("showBannerMainMenu", &M::showBannerMainMenu);
    RegisterRunValueReset(&M::ResetClassValues);
}

} // namespace rb
