#pragma once
// A frame-rate read-out sampled twice a second: "FPS :60" while the game runs at normal speed,
// "Pause" otherwise (paused or in slow motion). Its sampling sequence starts at creation and
// counts scaled game time; it draws in the GUI pass, large, light on a dark shadow, at the top of
// FrameRateArea, above the GUI of depth 0.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "platform/ui/GUI.h"

namespace rb {

class Fps : public Component {
public:
    std::string label;
    float count = 0.0f; // frames per second, last sampled
    GUIStyle guiStyle;

    // "FPS :" and the rate rounded to the nearest whole number, halves to the even one.
    static void FormatRate(float framesPerSecond, std::string& out);

    void Awake() override;
    void OnGUI() override;

private:
    Routine Sample();
    int guiDepth_ = 0;
};

} // namespace rb
