/*
 * Prepares the stage menu from stored progress and turns a pick into a stored stage number and a
 * change of panels. Start writes the defaults first, because the lock check reads "un_lock" right
 * after.
 */
#include "menus/LevelSelect.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Input.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void LevelSelect::Start() {
    initlizePlayerPrafrance();
    LockOrUnlockCheck();
    click_ = GetComponent<AudioSource>();
    // NextLoadingBar leaves this value behind. It is cleared on use, so the next start does not
    // jump to the stage panel again.
    if (PrefStore::GetInt(keys::levelnext) == 2) {
        PrefStore::SetInt(keys::levelnext, 0);
        Show(StagePanal, true);
        Show(Levelpanal, false);
    }
}

void LevelSelect::Update() {
    if (Input::GetKeyDown(KeyCode::Escape) && Levelpanal && Levelpanal->activeSelf()) {
        back_level();
        Debug::Log("back...");
    }
}

void LevelSelect::initlizePlayerPrafrance() {
    // Only missing keys get a default, so existing progress is kept.
    if (!PrefStore::HasKey(keys::un_lock)) PrefStore::SetInt(keys::un_lock, 1);
    if (!PrefStore::HasKey(keys::totalScore)) PrefStore::SetInt(keys::totalScore, 50);
}

void LevelSelect::LockOrUnlockCheck() {
    const int open = PrefStore::GetInt(keys::un_lock);
    // With "un_lock" at 3, stages 2 and 3 lose their overlays (locks[0] and locks[1]) and stage 4
    // keeps its own.
    for (int k = 2; k <= kStages; ++k)
        if (open > k - 1) Show(locks[k - 2], false);
}

void LevelSelect::back_level() {
    Show(Levelpanal, true);
    Show(btn_back, false);
    Show(btn_back_stage, true);
}

void LevelSelect::PickLevel(int stage) {
    if (click_) click_->Play();
    PrefStore::SetInt(keys::level, stage);
    Show(ShopPanel, true);
    Show(StagePanal, false);
    Show(BikeShop, true);
}

} // namespace rb
