#pragma once
// A steady turn about a fixed world axis, in degrees per second of game time. The course scenes
// use three fixed variants (Rotation, Rotation1, Rotation2); each only picks the axis and rate.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class WorldAxisSpin : public Component {
public:
    void Update() override;

protected:
    WorldAxisSpin(Vector3 axis, float degreesPerSecond) : axis_(axis), rate_(degreesPerSecond) {}

private:
    Vector3 axis_;
    float rate_;
};

} // namespace rb
