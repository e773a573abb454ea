#pragma once
// A course hammer. Its swing is animation or a pendulum on the same object; this component only
// makes one delayed call, timeDelay seconds of game time after creation, that reads the colour of
// CubeTrans3's material. speed, timeMultiplier, x, y and z are kept as scene data and not read.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class Hammer : public Component {
public:
    Ref<GameObject> CubeTrans3; // the head, whose renderer's colour is read
    float speed = 0.0f;
    float timeMultiplier = 0.0f;
    float timeDelay = 0.0f; // seconds
    int x = 0;
    int y = 0;
    int z = 0;

    void JerkMovement();
    // The colour JerkMovement last read (white until it has run or when the head has no renderer).
    Color headColour() const { return headColour_; }

    void Awake() override;

private:
    Color headColour_ = Color::white();
};

} // namespace rb
