#pragma once
// Circles the course's bomb: position and orientation turn about the vertical line through the
// bomb at 200 degrees per second of game time. The bomb is the first object tagged "Bomb" found at
// creation; once it is destroyed (blown up) the circling object stops where it is.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class BomdRotate : public Component {
public:
    Ref<GameObject> bomb; // the orbit centre is this object's transform

    void Awake() override;
    void Update() override;
};

} // namespace rb
