#pragma once
// Shows the frame-rate overlays (FPSDisplay and Fps on the same object) on demand: the setting
// "showFrameRate" decides at creation, Toggle flips it and keeps the choice. Hidden overlays are
// disabled components, so they draw nothing; Fps keeps sampling, so it reads right at once when
// shown again.
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/GUI.h"

namespace rb {

class TypeRegistry;

class FrameRateOverlays : public Component {
public:
    static constexpr std::string_view kSetting = "showFrameRate";

    bool shown = false;

    void Toggle();

    void Awake() override;

private:
    void Apply();
};

// Where the read-outs go in a window of that size, in pixels: the gap between the ride display's
// steering and pedal buttons in a wide window, below the speed box in a tall one. That keeps them
// off the instruments and out of the banners' corners (the top strip, the rectangle at the bottom
// left) in a 16:9 window as in a phone held upright. Follows the level canvas, which scales with
// the window's width and grows its instruments 1.8 times in a tall window.
Rect FrameRateArea(int width, int height);

// A read-out line in light text on a dark copy of itself, a little down and to the right, so that
// it reads on the sky, the road and the panels' dark backdrop alike. Two GUI labels at the depth
// in force.
void ShadowedLabel(const Rect& at, std::string_view text, GUIStyle& style);

void RegisterDiagnosticsTypes(TypeRegistry& registry);

} // namespace rb
