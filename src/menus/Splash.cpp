/*
 * Shows the loading panel straight away if the notice was accepted before, and otherwise after
 * accept(). Activating that panel is what starts the bar, because Update returns early until it is
 * active.
 */
#include "menus/Splash.h"

#include <cmath>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/store/PrefStore.h"
#include "state/Keys.h"

namespace rb {
namespace {
void Show(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}
} // namespace

void Splash::Start() {
    if (PrefStore::GetInt(keys::accept) == 1) {
        Show(loading, true);
        Show(privacy, false);
    }
}

void Splash::Update() {
    if (!loading || !loading->activeInHierarchy() || !loadingSlider) return;
    Slider& bar = *loadingSlider;
    // With `loadtime` 5 the bar gains 12 units per second, so 0 to 100 takes about 8.3 s.
    bar.SetValue(bar.value() + 60.0f / loadtime * Time::deltaTime);
    // The read-out rounds halves to even, as the bar's own number formatting does.
    if (loadingPersent)
        loadingPersent->text = std::to_string(static_cast<int>(std::nearbyint(bar.value()))) + "%";
    // `loaded` keeps later frames, which still find the bar full, from requesting the scene again.
    if (bar.value() == bar.maxValue && !loaded) {
        loaded = true;
        SceneManager::LoadScene(kNextScene);
    }
}

void Splash::accept() {
    PrefStore::SetInt(keys::accept, 1);
    Show(privacy, false);
    Show(loading, true);
}

void Splash::readmore() {
    accept();
}

} // namespace rb
