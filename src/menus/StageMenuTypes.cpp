/*
 * Enters the menu components in a type registry, tying each string name to a member pointer, an
 * accessor pair or a method. One function does it all in a single pass: it registers a class-value
 * reset, leaves if the registry already has these types, then adds the types one after another.
 * The strings are separate from the C++ identifiers, so renaming a member leaves its registered
 * name as it was, while editing a string changes the name others must look up.
 */
#include "menus/StageMenuTypes.h"

#include <string>

#include "menus/AvatarSelection.h"
#include "menus/LevelSelect.h"
#include "menus/MainMenu.h"
#include "menus/MenuManager.h"
#include "menus/NextLoadingBar.h"
#include "menus/PlayLoadingBar.h"
#include "menus/RestartLoadingBar.h"
#include "menus/Splash.h"
#include "menus/SplashLoadingBar.h"
#include "platform/core/Reflect.h"
#include "state/RunValues.h"

namespace rb {

void RegisterStageMenuTypes(TypeRegistry& r) {
    // Stands ahead of the guard below, so it runs on each call, even when the registry already
    // holds the types.
    RegisterRunValueReset(&AvatarSelection::ResetClassValues);
    // "Splash" answers for the whole set because it is the first type added below. Register new
    // types after this line, or they would be added again on a repeated call with the same
    // registry.
    if (r.Find("Splash")) return;

    reflect::Component<Splash>(r, "Splash")
        .Field("loading", &Splash::loading)
        .Field("privacy", &Splash::privacy)
        .Field("loadingSlider", &Splash::loadingSlider)
        .Field("loadtime", &Splash::loadtime)
        .Field("loadingPersent", &Splash::loadingPersent)
        .Field("loaded", &Splash::loaded)
        .Op("accept", &Splash::accept)
        .Op("readmore", &Splash::readmore);

    reflect::Component<SplashLoadingBar>(r, "SplashLoadingBar")
        .Field("loadingTime", &SplashLoadingBar::loadingTime)
        .Field("loadingBar", &SplashLoadingBar::loadingBar)
        .Field("percent", &SplashLoadingBar::percent)
        .Field("ads", &SplashLoadingBar::ads);

    // Registered ahead of the three bars that name it as their base. SplashLoadingBar above names
    // no base, so it lists its own fields even where the names are the same.
    reflect::Component<LoadingBar>(r, "LoadingBar")
        .Field("loadingTime", &LoadingBar::loadingTime)
        .Field("loadingBar", &LoadingBar::loadingBar)
        .Field("percent", &LoadingBar::percent)
        .Field("ads", &LoadingBar::ads)
        .Field("ads_1", &LoadingBar::ads_1);
    // The derived bars add no fields or operations of their own; a member introduced in one of
    // them needs its own entry here.
    reflect::Component<PlayLoadingBar, LoadingBar>(r, "PlayLoadingBar");
    reflect::Component<NextLoadingBar, LoadingBar>(r, "NextLoadingBar");
    reflect::Component<RestartLoadingBar, LoadingBar>(r, "RestartLoadingBar");

    reflect::Component<AvatarSelection>(r, "AvatarSelection")
        .Field("Avatar", &AvatarSelection::Avatar)
        .Field("Loading", &AvatarSelection::Loading)
        .Field("PrivacyPolicy", &AvatarSelection::PrivacyPolicy)
        .Op("kiki", &AvatarSelection::kiki);

    using L = LevelSelect;
    // Held in a variable, unlike the other types, because the loops below add members whose names
    // are built at run time.
    auto select = reflect::Component<LevelSelect>(r, "LevelSelect");
    select.Field("Levelpanal", &L::Levelpanal)
        .Field("btn_back", &L::btn_back)
        .Field("btn_back_stage", &L::btn_back_stage)
        .Field("StagePanal", &L::StagePanal)
        .Field("ShopPanel", &L::ShopPanel)
        .Field("BikeShop", &L::BikeShop);
    // Lock names start at 2 while the array starts at 0: load_2 is locks[0] and load_5 is
    // locks[3], so level 1 has no entry and locks needs at least kStages - 1 elements. Accessors
    // are used since a member pointer cannot name one array element, and k is captured by value
    // because the lambdas outlive the loop variable.
    for (int k = 2; k <= L::kStages; ++k)
        select.Property<Ref<GameObject>>(
            "load_" + std::to_string(k), [k](const L& s) { return s.locks[k - 2]; },
            [k](L& s, const Ref<GameObject>& v) { s.locks[k - 2] = v; });
    select.Op("initlizePlayerPrafrance", &L::initlizePlayerPrafrance)
        .Op("LockOrUnlockCheck", &L::LockOrUnlockCheck)
        .Op("back_level", &L::back_level);
    // One method serves all the level buttons, with the number bound at registration: level_3 is
    // tied to PickLevel with 3. This numbering starts at 1, unlike the load_ names.
    for (int k = 1; k <= L::kStages; ++k)
        select.Op("level_" + std::to_string(k), &L::PickLevel, k);

    using M = MainMenu;
    reflect::Component<MainMenu>(r, "MainMenu")
        .Field("play_panal", &M::play_panal)
        .Field("ExitPanel", &M::ExitPanel)
        .Field("SoundOff", &M::SoundOff)
        .Field("SoundOn", &M::SoundOn)
        .Field("Image", &M::Image)
        .Field("LevelPanal", &M::LevelPanal)
        .Field("backbutton", &M::backbutton)
        .Field("garage", &M::garage)
        .Field("garageBackButton", &M::garageBackButton)
        .Field("loadingscreenbg", &M::loadingscreenbg)
        .Field("progbar", &M::progbar)
        .Field("sliderText", &M::sliderText)
        .Field("bar", &M::bar)
        .Field("backToStageButton", &M::backToStageButton)
        .Field("BikeShop", &M::BikeShop)
        .Field("DayPanal", &M::DayPanal)
        .Field("NightPanal", &M::NightPanal)
        .Field("RainPanal", &M::RainPanal)
        .Field("moreGamesUrl", &M::moreGamesUrl)
        .Field("rateUsUrl", &M::rateUsUrl)
        .Op("Play", &M::Play)
        .Op("BackToMainMenu", &M::BackToMainMenu)
        .Op("Shop", &M::Shop)
        .Op("BacktoStage", &M::BacktoStage)
        .Op("ToShopPanel_Day", &M::ToShopPanel_Day)
        .Op("ToShopPanel_Night", &M::ToShopPanel_Night)
        .Op("ToShopPanel_Rain", &M::ToShopPanel_Rain)
        .Op("BackToStageButton_Day", &M::BackToStageButton_Day)
        .Op("BackToStageButton_Night", &M::BackToStageButton_Night)
        .Op("BackToStageButton_Rain", &M::BackToStageButton_Rain)
        .Op("PlayShop", &M::PlayShop)
        .Op("LevelPlay", &M::LevelPlay)
        .Op("OnSoundOff", &M::OnSoundOff)
        .Op("OnSoundOn", &M::OnSoundOn)
        .Op("FaceBookButton", &M::FaceBookButton)
        .Op("OnNo", &M::OnNo)
        .Op("OnYes", &M::OnYes)
        .Op("OnBack", &M::OnBack)
        .Op("MoreGames", &M::MoreGames)
        .Op("RateUs", &M::RateUs);

    reflect::Component<MenuManager>(r, "MenuManager").Op("LvlSelection", &MenuManager::LvlSelection);
}

} // namespace rb
