#pragma once
// A test ride: flat ground with two jumps, a bike from the shipped settings ridden with the
// arrow keys (Space hand brake, Left Shift boost, C camera), the package's ride camera and a HUD
// line. It stands in for the level scenes until they exist, so a person can ride in the window
// (`ridgeback --scene <its index>`). Built in code: the bike comes from BuildBike.
#include <string>

namespace rb {

class Scene;

// Fills `scene`; "" or an error (the bike settings could not be read).
std::string BuildTestRide(Scene& scene, const std::string& contentDir);

} // namespace rb
