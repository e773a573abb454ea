/*
 * Passes the chosen level to the next scene through the store, writing it before the load.
 */
#include "menus/MenuManager.h"

#include "platform/core/Scene.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

void MenuManager::LvlSelection(int lvl) {
    PrefStore::SetInt(keys::level, lvl);
    SceneManager::LoadScene(1);
}

} // namespace rb
