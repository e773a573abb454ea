#pragma once
// A light for the host's renderer: one sun per scene, and point lights (the police light bar).
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

enum class LightType { Directional, Point };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::white();
    // Multiplies the colour; 1 is a plain daylight sun.
    float intensity = 1.0f;
    // Point lights only: distance in metres at which the light has faded out.
    float range = 10.0f;
};

} // namespace rb
