/*
 * Opens the menu with its one-time panels and removes the loading panel by a delayed call.
 */
#include "menus/AvatarSelection.h"

#include "platform/core/GameObject.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {

void AvatarSelection::Start() {
    if (!PrefStore::HasKey(keys::FFT)) {
        // Written as the panel is shown, not when it is answered, so quitting at this point still
        // uses up its one showing.
        PrefStore::SetInt(keys::FFT, 1);
        if (PrivacyPolicy) PrivacyPolicy->SetActive(true);
    }
    Invoke("kiki", kLoadingShown);
    if (!PrefStore::HasKey(keys::FT)) {
        PrefStore::SetInt(keys::FT, 1);
        if (Avatar) Avatar->SetActive(true);
    }
}

void AvatarSelection::kiki() {
    if (Loading) Loading->SetActive(false);
    fte = true;
}

} // namespace rb
