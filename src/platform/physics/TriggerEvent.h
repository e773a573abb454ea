#pragma once
// Scene data wiring a trigger volume to operations: when an object with `tag` enters the volume
// (a trigger collider on the same object), every binding of `onEnter` is called, in order. Stage
// courses use it to report their finish and their pits to the scene's result relay.
#include <string>
#include <vector>

#include "platform/core/Binding.h"
#include "platform/core/Component.h"

namespace rb {

class TriggerEvent : public Component {
public:
    std::string tag = "Player";
    std::vector<Binding> onEnter;
    // Reports only the first entry: a finish should not complete a level twice.
    bool once = true;

    void OnTriggerEnter(GameObject& other) override;

private:
    bool fired_ = false;
};

} // namespace rb
