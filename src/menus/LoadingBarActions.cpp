// What each loading bar does when full.
#include "menus/NextLoadingBar.h"
#include "menus/PlayLoadingBar.h"
#include "menus/RestartLoadingBar.h"
#include "menus/SplashLoadingBar.h"
#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

void PlayLoadingBar::WhenFull() {
    SceneManager::LoadScene("Stage_1");
}

void NextLoadingBar::WhenFull() {
    // The index is taken before the load is requested, while the stage is still the active scene.
    // WhenFull can run on several frames, and each call stores the same number.
    PrefStore::SetInt(keys::levelnext, SceneManager::GetActiveScene().buildIndex());
    SceneManager::LoadScene("MainMenu");
}

void RestartLoadingBar::WhenFull() {
    // Using the active scene's own index lets this bar serve whichever stage it is in.
    SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex());
}

void SplashLoadingBar::WhenFull() {
    SceneManager::LoadScene("MainMenu");
}

} // namespace rb
