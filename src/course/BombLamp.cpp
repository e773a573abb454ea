#include "course/BombLamp.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/render/MeshRenderer.h"

namespace rb {

void BombLamp::Awake() {
    lamp = GetComponent<MeshRenderer>();
    if (MeshRenderer* r = lamp.get()) r->material.color = offColor;
}

float BombLamp::PeriodAt(float metres) const {
    const float span = std::max(farDistance - nearDistance, 1e-3f);
    const float t = std::clamp((metres - nearDistance) / span, 0.0f, 1.0f);
    return nearPeriod + (farPeriod - nearPeriod) * t;
}

void BombLamp::Update() {
    GameObject* v = vehicle.get();
    if (!v || !v->activeInHierarchy()) {
        vehicle = nullptr;
        v = nullptr;
        // A search walks the scene: at most twice a second per lamp while no vehicle is there.
        lookAgain_ -= Time::unscaledDeltaTime;
        if (lookAgain_ <= 0) {
            lookAgain_ = 0.5f;
            v = GameObject::FindWithTag("Player");
            vehicle = v;
        }
    }
    const float metres =
        v ? Vector3::Distance(v->transform().position(), transform().position()) : farDistance;
    phase += Time::deltaTime / std::max(PeriodAt(metres), 1e-3f);
    phase -= std::floor(phase);
    if (MeshRenderer* r = lamp.get()) {
        // A quick rise and a short fade, as a flashing lamp does.
        const float on = phase < lit ? 1.0f : std::max(0.0f, 1.0f - (phase - lit) * 8.0f);
        r->material.color = Color::Lerp(offColor, onColor, on);
    }
}

} // namespace rb
