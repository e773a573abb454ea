#pragma once
// A course volume that ends a fixed side-camera shot: the ride camera comes back, the side camera
// goes, and normal speed returns.
#include "platform/core/Component.h"
#include "platform/core/Object.h"

namespace rb {

class GameObject;

class changeToRccCam : public Component {
public:
    Ref<GameObject> rccCaaam; // the ride camera object
    Ref<GameObject> sideCam;  // the fixed side camera object

    void OnTriggerEnter(GameObject& other) override;
};

} // namespace rb
