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

namespace {
// Metres a second faster than any vehicle closes on a lamp, and the longest wait between looks
// (seconds): a vehicle put back at the start may land beside a lamp at once.
constexpr float kClosingSpeed = 150.0f;
constexpr float kLongestWait = 0.25f;
} // namespace

void BombLamp::Update() {
    GameObject* v = vehicle.get();
    if (!v || !v->activeInHierarchy()) {
        vehicle = nullptr;
        v = nullptr;
        measureIn_ = 0;
        // A search walks the scene: at most twice a second per lamp while no vehicle is there.
        lookAgain_ -= Time::unscaledDeltaTime;
        if (lookAgain_ <= 0) {
            lookAgain_ = 0.5f;
            v = GameObject::FindWithTag("Player");
            vehicle = v;
        }
    }
    measureIn_ -= Time::deltaTime;
    if (measureIn_ <= 0 || period_ <= 0) {
        const float metres =
            v ? Vector3::Distance(v->transform().position(), transform().position()) : farDistance;
        period_ = std::max(PeriodAt(metres), 1e-3f);
        // Inside farDistance the period follows the vehicle every frame.
        measureIn_ = v ? std::clamp((metres - farDistance) / kClosingSpeed, 0.0f, kLongestWait) : 0.0f;
    }
    phase += Time::deltaTime / period_;
    phase -= std::floor(phase);
    // A quick rise and a short fade, as a flashing lamp does; the colour is written on a change.
    const float on = phase < lit ? 1.0f : std::max(0.0f, 1.0f - (phase - lit) * 8.0f);
    if (on == shown_) return;
    if (MeshRenderer* r = lamp.get()) {
        r->material.color = Color::Lerp(offColor, onColor, on);
        shown_ = on;
    }
}

} // namespace rb
