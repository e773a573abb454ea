#pragma once
// The controller of the stage menu, the second menu beside the main game's: a play panel, the
// level panel with the stage level select, a garage with the truck shop, shop panels of the day,
// night and rain stages, an exit confirmation, a sound switch ("SoundValue", not applied at start:
// the menu always opens with the mute button showing) and two store links. It starts the first
// stage through the play loading bar (scene "Stage_1") or loads "SimpleTown" directly.
//
// Lifetime: one per stage-menu scene.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Slider.h"

namespace rb {

class AudioSource;
class GameObject;
class PlayLoadingBar;

class MainMenu : public Component {
public:
    Ref<GameObject> play_panal, ExitPanel;
    Ref<GameObject> SoundOff; // shown while sound is on; pressing it mutes
    Ref<GameObject> SoundOn;  // shown while muted
    Ref<GameObject> Image;    // the title picture, found at start as the object named "Title"
    Ref<GameObject> LevelPanal, backbutton;
    Ref<GameObject> garage, garageBackButton;
    Ref<GameObject> loadingscreenbg;
    Ref<Slider> progbar;
    Ref<Text> sliderText;
    Ref<PlayLoadingBar> bar; // disabled until PlayShop
    Ref<GameObject> backToStageButton, BikeShop;
    Ref<GameObject> DayPanal, NightPanal, RainPanal;

    // Settings: the developer's page in the store, this game's store page.
    std::string moreGamesUrl = "market://search?q=pub:Ridgeback+Games";
    std::string rateUsUrl = "market://details?id=com.ridgeback.stage";

    void Start() override;

    void Play();
    void BackToMainMenu();
    void Shop();
    void BacktoStage();
    void ToShopPanel_Day();
    void ToShopPanel_Night();
    void ToShopPanel_Rain();
    void BackToStageButton_Day();
    void BackToStageButton_Night();
    void BackToStageButton_Rain();
    void PlayShop();
    void LevelPlay();
    void OnSoundOff();
    void OnSoundOn();
    void FaceBookButton();
    void OnNo();
    void OnYes();
    void OnBack();
    void MoreGames();
    void RateUs();

private:
    void Click();
    void OpenShopPanel(const Ref<GameObject>& panel);
    void CloseShopPanel(const Ref<GameObject>& panel);
    Ref<AudioSource> click_;
};

} // namespace rb
