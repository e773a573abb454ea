#pragma once
// A frame-time read-out under the sampled rate (FrameRateArea): an exponential moving average of
// the unscaled frame time (a tenth of the way per frame), shown as "16.7 ms (60 fps)", light on a
// dark shadow. Draws in the GUI pass and changes nothing else.
#include "platform/core/Component.h"

namespace rb {

class FPSDisplay : public Component {
public:
    float deltaTime = 0.0f; // seconds, smoothed, unscaled

    // The read-out as the GUI pass draws it; points into storage kept by the component.
    const char* Text();

    void Update() override;
    void OnGUI() override;

private:
    char text_[48] = {};
};

} // namespace rb
