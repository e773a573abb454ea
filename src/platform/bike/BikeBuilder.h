#pragma once
// Builds a ridable bike, for tests, for scenes built in code and for scene generators that spawn
// the garage's vehicles. The root (tagged "Player") carries the Rigidbody, its one collider,
// BikeControl and BikeAnimation (and PoliceLights when the settings ask for it); children: the
// frame, two wheels, the rider ("BikerMan") and three camera viewpoints (behind, beside, and far
// beside for jumps).
//
//   GameObject* bike = BuildBike(scene, settings[3], "Bike3");
//   bike->transform().SetPosition({0, 0, 0}); // wheels on the ground at y = 0
//
// BikeEntry gives the same bike as a scene-file object entry, so that scene files and code build
// one and the same vehicle; its references are relative paths inside the entry.
#include <string>

#include "platform/core/Reflection.h"

namespace rb {

class GameObject;
class Scene;
class Transform;
struct BikeSettings;

Json BikeEntry(const BikeSettings& settings, const std::string& name);

GameObject* BuildBike(Scene& scene, const BikeSettings& settings, const std::string& name,
                      Transform* parent = nullptr);

} // namespace rb
