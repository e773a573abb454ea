#include "course/CoinShine.h"

#include <cmath>

#include "course/coinRoutaion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void CoinShine::Awake() {
    coin = GetComponent<coinRoutaion>();
    // Its own moment of the cycle, from where it stands: coins a few metres apart differ.
    const Vector3 p = transform().position();
    const float spread = std::fmod(std::fabs(p.x * 0.37f + p.y * 0.11f + p.z * 0.173f), 1.0f);
    clock = spread * period;
}

void CoinShine::Update() {
    // Between glints, with the glint already off, a frame only keeps time: the coin's pickup
    // matters once the next glint would show.
    clock += Time::deltaTime;
    if (clock >= period) clock = std::fmod(clock, period);
    const bool showing = clock < flash;
    if (!showing && !shown_) return;
    GameObject* g = glint.get();
    if (!g) return;
    MeshRenderer* look = glintLook_.get();
    if (!look) {
        glintLook_ = g->GetComponent<MeshRenderer>();
        look = glintLook_.get();
        if (!look) return;
    }
    const coinRoutaion* c = coin.get();
    if (c && c->collision) {
        if (look->enabled()) look->SetEnabled(false);
        shown_ = false;
        return;
    }
    if (look->enabled() != showing) look->SetEnabled(showing);
    shown_ = showing;
    if (showing) {
        // Up and down again over the flash, a quarter turn of its own about its facing axis as it
        // goes.
        const float u = clock / flash;
        const float s = size * std::sin(u * Mathf::PI);
        g->transform().SetLocalScale({s, s, s});
        g->transform().SetLocalRotation(Quaternion::AngleAxis(90.0f * u, {0, 0, 1}));
    }
}

} // namespace rb
