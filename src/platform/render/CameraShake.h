#pragma once
// Shakes the main camera when it is enabled (an explosion's object turning on): for `duration`
// seconds of game time the camera is pushed about by up to `amplitude` metres, fading to nothing.
// Each frame's push is taken back before the next one is given, unless something else has placed
// the camera since (a camera script), so the camera never wanders off. Data and behaviour only.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class Camera;

class CameraShake : public Component {
public:
    float duration = 0.6f;   // seconds
    float amplitude = 0.35f; // metres at the start
    float frequency = 22.0f; // pushes per second

    void OnEnable() override;
    void LateUpdate() override;
    void OnDisable() override;
    // Seconds of shaking left.
    float remaining() const { return left_; }

private:
    void TakeBack();

    float left_ = 0;
    float phase_ = 0;
    Ref<Camera> camera_;
    Vector3 push_{};
    Vector3 placed_{}; // where the push left the camera
};

} // namespace rb
