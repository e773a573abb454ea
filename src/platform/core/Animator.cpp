/*
 * Computes the pose afresh each frame from the start pose and the accumulated time, so rounding
 * errors do not build up and disabling merely pauses the clip.
 */
#include "platform/core/Animator.h"

#include <cmath>

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace rb {

void Animator::OnEnable() {
    // A later enable must not take a half-played pose as the start.
    if (posed_) return;
    posed_ = true;
    startPosition_ = transform().localPosition();
    startRotation_ = transform().localRotation();
}

void Animator::Update() {
    if (duration <= 0) return;
    time_ += Time::deltaTime;
    float f = time_ / duration;
    if (pingPong) {
        // At 1.25 durations the phase gives 0.75, on the way back.
        const float phase = std::fmod(f, 2.0f);
        f = phase <= 1.0f ? phase : 2.0f - phase;
    } else if (loop) {
        f = std::fmod(f, 1.0f);
    } else if (f > 1.0f) {
        f = 1.0f;
    }
    Transform& t = transform();
    t.SetLocalPosition(startPosition_ + offset * f);
    t.SetLocalRotation(startRotation_ * Quaternion::Euler(turn * f));
}

} // namespace rb
