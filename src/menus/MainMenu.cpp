/*
 * Button handlers play the click and then switch a fixed set of panels. No variable records the
 * current screen, so what is visible is the sum of the handlers run so far, and a handler that
 * opens a panel must also hide the one it replaces. Stored values decide how the menu opens. A
 * scene load starts either from PlayShop, which enables the loading bar and lets it do the load,
 * or from LevelPlay, which loads at once.
 */
#include "menus/MainMenu.h"

#include "menus/PlayLoadingBar.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/sdk/Application.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {
namespace {
// An unset reference is skipped, so the handlers also work in a scene that lacks some of the
// panels.
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void MainMenu::Start() {
    // Fetched first, because the Play call below already clicks through it.
    click_ = GetComponent<AudioSource>();
    Show(SoundOn, false);
    Image = GameObject::Find("Title");
    // A one-time request to open on the level panel; it is reset to 0 so that the next start opens
    // normally.
    if (PrefStore::GetInt(keys::BackFromGame) == 1) {
        Play();
        PrefStore::SetInt(keys::BackFromGame, 0);
    }
    // A scene left while paused could leave the scale at 0, and the loading bar, which fills in
    // game time, would then stand still.
    Time::timeScale = 1.0f;
    // The title stays hidden on each start while "Just" is 1; OnBack stores 0 and shows it again.
    if (PrefStore::GetInt(keys::Just) == 1) Show(Image, false);
}

void MainMenu::Click() {
    if (!click_) return;
    click_->SetEnabled(true);
    click_->Play();
}

void MainMenu::Play() {
    Click();
    Show(LevelPanal, true);
    Show(play_panal, false);
    Show(backbutton, true);
}

void MainMenu::BackToMainMenu() {
    Click();
    Show(LevelPanal, false);
    Show(play_panal, true);
    Show(backbutton, false);
}

void MainMenu::Shop() {
    Click();
    Show(garage, true);
    Show(play_panal, false);
    Show(garageBackButton, true);
}

// Leads to the level panel, not to the play panel that Shop hid.
void MainMenu::BacktoStage() {
    Click();
    Show(garage, false);
    Show(LevelPanal, true);
    Show(BikeShop, false);
    Show(garageBackButton, false);
}

void MainMenu::OpenShopPanel(const Ref<GameObject>& panel) {
    Click();
    Show(panel, true);
    Show(LevelPanal, false);
}

void MainMenu::CloseShopPanel(const Ref<GameObject>& panel) {
    Click();
    Show(panel, false);
    Show(LevelPanal, true);
    Show(backToStageButton, false);
}

void MainMenu::ToShopPanel_Day() {
    OpenShopPanel(DayPanal);
}
void MainMenu::ToShopPanel_Night() {
    OpenShopPanel(NightPanal);
}
void MainMenu::ToShopPanel_Rain() {
    OpenShopPanel(RainPanal);
}
void MainMenu::BackToStageButton_Day() {
    CloseShopPanel(DayPanal);
}
void MainMenu::BackToStageButton_Night() {
    CloseShopPanel(NightPanal);
}
void MainMenu::BackToStageButton_Rain() {
    CloseShopPanel(RainPanal);
}

// The bar is enabled last, once its slider and text are visible. From then on its own Update fills
// it and loads the scene.
void MainMenu::PlayShop() {
    Click();
    Show(garage, false);
    Show(backToStageButton, false);
    Show(loadingscreenbg, true);
    if (progbar) progbar->gameObject().SetActive(true);
    if (sliderText) sliderText->gameObject().SetActive(true);
    if (bar) bar->SetEnabled(true);
}

void MainMenu::LevelPlay() {
    SceneManager::LoadScene("SimpleTown");
}

void MainMenu::OnSoundOff() {
    Click();
    Show(SoundOff, false);
    Show(SoundOn, true);
    // The stored choice and the live volume are set together, since storing alone would not
    // silence anything now.
    PrefStore::SetInt(keys::SoundValue, 0);
    AudioListener::volume = 0.0f;
}

void MainMenu::OnSoundOn() {
    Click();
    Show(SoundOff, true);
    Show(SoundOn, false);
    PrefStore::SetInt(keys::SoundValue, 1);
    AudioListener::volume = 1.0f;
}

// Opens the exit confirmation, which OnNo closes and OnYes answers by quitting.
void MainMenu::FaceBookButton() {
    Click();
    Show(ExitPanel, true);
}

void MainMenu::OnNo() {
    Click();
    Show(ExitPanel, false);
}

void MainMenu::OnYes() {
    Click();
    Application::Quit();
}

void MainMenu::OnBack() {
    Click();
    Show(Image, true);
    PrefStore::SetInt(keys::Just, 0);
}

void MainMenu::MoreGames() {
    Click();
    Application::OpenURL(moreGamesUrl);
}

void MainMenu::RateUs() {
    Click();
    Application::OpenURL(rateUsUrl);
}

} // namespace rb
