#include "platform/render/CameraShake.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace rb {

void CameraShake::OnEnable() {
    left_ = duration;
    phase_ = 0;
    camera_ = Camera::main();
    push_ = {};
}

void CameraShake::TakeBack() {
    Camera* cam = camera_.get();
    if (!cam) return;
    Transform& t = cam->transform();
    // Only when the camera is where the last push left it: a script that placed it since has
    // already undone the push.
    if ((t.position() - placed_).sqrMagnitude() < 1e-10f) t.SetPosition(t.position() - push_);
    push_ = {};
}

void CameraShake::LateUpdate() {
    if (left_ <= 0) return;
    TakeBack();
    left_ -= Time::deltaTime;
    Camera* cam = camera_.get();
    if (left_ <= 0 || !cam) {
        left_ = 0;
        return;
    }
    phase_ += Time::deltaTime * frequency;
    // Unrelated waves per axis: a jolt without a visible rhythm, fading as it goes.
    const float fade = left_ / std::max(duration, 1e-3f);
    const float a = amplitude * fade * fade;
    push_ = Vector3(std::sin(phase_ * 6.283f) + 0.5f * std::sin(phase_ * 13.7f),
                    std::sin(phase_ * 7.911f + 1.3f) + 0.5f * std::sin(phase_ * 17.3f),
                    0.5f * std::sin(phase_ * 5.17f + 2.1f)) *
            (a / 1.5f);
    Transform& t = cam->transform();
    t.SetPosition(t.position() + push_);
    placed_ = t.position();
}

void CameraShake::OnDisable() {
    TakeBack();
    left_ = 0;
}

} // namespace rb
