#pragma once
// A call bound in scene data: a button's click, a hold button's press, a slider's value change.
// Scene files write it as {"target": "/Path", "type": "Gamemanager", "op": "ClickPause", "arg": 3};
// the loader checks that the target exists, carries a component of that type, that the type has
// the operation and that the argument fits it. "type" may be left out: then every component of the
// target that has the operation receives it, as SendMessage does.
#include <string>

#include "platform/core/Object.h"
#include "platform/core/Reflection.h"

namespace rb {

class GameObject;

struct Binding {
    Ref<GameObject> target;
    const TypeInfo* type = nullptr;
    const OpInfo* op = nullptr;  // set when type is set
    std::string operation;
    Arg arg;
    bool hasArg = false;  // false: the event's own value is passed (value-changed events)

    // Calls the operation; a target gone since load is skipped silently.
    void Invoke() const;
    // Value-changed events: passes `value` when the binding has no fixed argument.
    void Invoke(float value) const;
};

} // namespace rb
