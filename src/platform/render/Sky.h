#pragma once
// The scene's sky and air, for the host's renderer: a dome round the camera shading from the
// horizon colour up to the zenith colour (and down to the ground colour below the horizon), the
// sun's disc where the scene's directional light comes from, and distance fog that fades what is
// far into the horizon colour. One per scene (the first enabled one counts); without it the camera
// clears to its background colour and nothing fogs. Data only; headless runs keep the values.
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class Sky : public Component {
public:
    Color zenithColor{0.20f, 0.42f, 0.80f, 1};
    Color horizonColor{0.72f, 0.84f, 0.95f, 1};
    Color groundColor{0.80f, 0.86f, 0.92f, 1};
    Color sunColor{1.0f, 0.95f, 0.80f, 1};
    float sunSize = 2.5f; // degrees across the disc; its glow reaches a few times further
    // Fog along the view, metres: none before fogStart, wholly the horizon colour at fogEnd.
    // fogEnd at or below fogStart turns the fog off.
    float fogStart = 120.0f;
    float fogEnd = 900.0f;
    // A layer of cloud seen from above, filling the dome below the horizon: the texture (by name,
    // content/textures/<name>.png; empty: none) laid flat at cloudHeight (metres, world y), one
    // repeat every cloudTile metres, fading into the horizon colour with the fog.
    std::string cloudTexture;
    float cloudHeight = -140.0f;
    float cloudTile = 120.0f;
};

} // namespace rb
