#pragma once
// A course volume that brings in the next group of planes overhead when the vehicle passes.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class planesAnim : public Component {
public:
    Ref<GameObject> plane_next;

    void OnTriggerEnter(GameObject& other) override;
};

} // namespace rb
