#include "course/CoinShine.h"

#include <cmath>

#include "course/coinRoutaion.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void CoinShine::Awake() {
    coin = GetComponent<coinRoutaion>();
    Transform& t = transform();
    if (Transform* g = t.Find("Glint")) glint = &g->gameObject();
    if (GameObject* g = glint.get()) {
        glintLook_ = g->GetComponent<MeshRenderer>();
        if (MeshRenderer* r = glintLook_.get()) {
            r->material.color = glow;
            r->SetEnabled(false);
        }
    }
    // The coin is thin and squashed in depth; the glint undoes that to stand round in the world.
    const Vector3 scale = t.localScale();
    depthRatio_ = std::fabs(scale.z) > 1e-4f ? scale.x / scale.z : 1.0f;
    // Its own moment of the cycle, from where it stands: coins a few metres apart differ.
    const Vector3 p = t.position();
    const float spread = std::fmod(std::fabs(p.x * 0.37f + p.y * 0.11f + p.z * 0.173f), 1.0f);
    clock = spread * period;
}

void CoinShine::Update() {
    const coinRoutaion* c = coin.get();
    MeshRenderer* look = glintLook_.get();
    if (c && c->collision) {
        if (look && look->enabled()) look->SetEnabled(false);
        return;
    }
    clock += Time::deltaTime;
    if (clock >= period) clock = std::fmod(clock, period);
    const bool showing = clock < flash;
    if (look && look->enabled() != showing) look->SetEnabled(showing);
    if (showing)
        if (GameObject* g = glint.get()) {
            // Up and down again over the flash, a turn of its own as it goes.
            const float u = clock / flash;
            const float s = size * std::sin(u * 3.14159265f);
            g->transform().SetLocalScale({s, s, s * depthRatio_});
            g->transform().SetLocalEulerAngles({0, 0, 90.0f * u});
        }
}

} // namespace rb
