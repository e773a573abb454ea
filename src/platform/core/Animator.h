#pragma once
// A scenery animation: while enabled it plays one clip on its own object's local pose, a move by
// `offset` (metres) and a turn by `turn` (Euler degrees, turned at a steady rate) over `duration`
// seconds of game time, then holds the end pose; with `loop` it starts over (a whole turn of 360
// degrees repeats seamlessly), with `pingPong` it swings back and forth, for as long as it stays
// enabled. Scene content starts it disabled and a script enables it to start it; the
// pose it started from is the one the object had when first enabled.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace rb {

class Animator : public Component {
public:
    Vector3 offset{};
    Vector3 turn{};
    float duration = 1.0f; // seconds, game time
    bool loop = false;
    bool pingPong = false;

    void OnEnable() override;
    void Update() override;

    // Seconds of the clip played so far.
    float playTime() const { return time_; }

private:
    bool posed_ = false;
    Vector3 startPosition_{};
    Quaternion startRotation_{};
    float time_ = 0;
};

} // namespace rb
