#pragma once
// The garage's vehicles as data (content/bikes/bikes.json): one entry per vehicle, in the
// garage's order (index 0 to 5).
//   {"bikes": [{"name": "Rookie", "topSpeed": 95, "acceleration": 5.0, "mass": 180, "boost": 3.5}]}
// topSpeed is in the controller's speed figure (m/s x 2.7), acceleration and boost in m/s², mass
// in kg; "policeLights": true gives the vehicle a light bar and siren. The look, all optional:
// "model" names the vehicle's model (content/models/<model>.glb, parts "body", "fork",
// "wheel_front", "wheel_rear", "rider_legs", "rider_upper"), "paint" its body colour [r, g, b] and
// "seat" where the rider's hips sit [x, y, z] (metres, the vehicle's space), "pegs" and "grips"
// where the model's rider has the right boot and glove (the same space; the rider keeps them
// there when standing up); without a model the
// vehicle is drawn with plain shapes. "truck": true draws a truck instead (cab, load box, four
// tyres, in the paint colour) ridden by the same controller on the same two wheel rays, with a
// body "width" metres wide (default 2.2; a bike's is 0.4).
#include <string>
#include <vector>

#include "platform/core/Status.h"

namespace rb {

class BikeControl;
class Rigidbody;

struct BikeSettings {
    std::string name;
    float topSpeed = 110.0f;
    float acceleration = 6.0f;
    float mass = 200.0f;
    float boost = 4.0f;
    bool policeLights = false;
    std::string model;
    float paint[3] = {0.8f, 0.1f, 0.1f};
    float seat[3] = {0, 1.05f, -0.15f};
    float pegs[3] = {0, 0, 0};  // all 0: not known
    float grips[3] = {0, 0, 0}; // all 0: not known
    bool truck = false;
    float width = 0.4f; // metres, the body's collider across
};

// Fails with what is wrong (the file, the entry, the field); out is untouched then.
Status ParseBikeSettings(const std::string& text, std::vector<BikeSettings>& out);
Status LoadBikeSettings(const std::string& path, std::vector<BikeSettings>& out);

// Copies the tuning into a controller and its body.
void ApplyBikeSettings(const BikeSettings& s, BikeControl& control, Rigidbody& body);

} // namespace rb
