/*
 * Shows which levels are open and starts the chosen one. Start fills in absent progress keys, then
 * reads the unlock keys and the coins back to set up buttons and text. A click stores the level
 * index under its mode's key and loads that mode's scene, so the store carries the choice across
 * the load.
 */
#include "app/demo/LevelMenu.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/core/Reflect.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

namespace {
// Writes only when the key is absent, so a stored 0, such as sound switched off, is kept.
void Default(std::string_view key, int value) {
    if (!PrefStore::HasKey(key)) PrefStore::SetInt(key, value);
}

// Level buttons 0..unlocked are open; an unlock past the last button opens them all.
void OpenUpTo(const std::vector<Ref<Button>>& buttons, int unlocked) {
    // An unlock value of 3 opens buttons 0 to 3, which are levels 1 to 4. Empty references are
    // skipped but still take up an index.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (Button* b = buttons[i].get()) b->interactable = static_cast<int>(i) <= unlocked;
}
} // namespace

void LevelMenu::Start() {
    Default(keys::level, 0);
    Default(keys::clevel, 0);
    Default(keys::UnlockedLevel, 0);
    Default(keys::cUnlockedLevel, 0);
    Default(keys::next, 0);
    Default(keys::sound, 1);
    Default(keys::coins, 100);
    OpenUpTo(skyButtons, PrefStore::GetInt(keys::UnlockedLevel));
    OpenUpTo(waterButtons, PrefStore::GetInt(keys::cUnlockedLevel));
    if (coinsText) coinsText->text = std::to_string(PrefStore::GetInt(keys::coins));
}

void LevelMenu::PlaySky(int level) {
    Play(keys::level, level, skyScene);
}

void LevelMenu::PlayWater(int level) {
    Play(keys::clevel, level, waterScene);
}

void LevelMenu::Play(std::string_view levelKey, int level, int scene) {
    // Stored before the load is requested, so that the level scene finds the new index when it
    // starts.
    PrefStore::SetInt(levelKey, level);
    Time::timeScale = 1.0f;
    SceneManager::LoadScene(scene);
}

void RegisterLevelMenuTypes(TypeRegistry& r) {
    reflect::Component<LevelMenu>(r, "LevelMenu")
        .Field("skyButtons", &LevelMenu::skyButtons)
        .Field("waterButtons", &LevelMenu::waterButtons)
        .Field("coinsText", &LevelMenu::coinsText)
        .Field("skyScene", &LevelMenu::skyScene)
        .Field("waterScene", &LevelMenu::waterScene)
        .Op("PlaySky", &LevelMenu::PlaySky)
        .Op("PlayWater", &LevelMenu::PlayWater);
}

} // namespace rb
