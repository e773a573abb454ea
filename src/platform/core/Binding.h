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
    const OpInfo* op = nullptr; // set when type is set
    std::string operation;
    Arg arg;
    bool hasArg = false; // false: the event's own value is passed (value-changed events)

    // Calls the operation with its fixed argument; a target gone since load is skipped silently.
    void Invoke() const;
    // Events that carry a value (slider moved, text edited): a binding without a fixed argument
    // passes the value, converted to what the operation takes. Numbers convert among int, float
    // and bool (floats saturate into the int range); a string goes only to a string operation.
    void Invoke(const Arg& value) const;
    void Invoke(float value) const { Invoke(Arg::Float(value)); }
};

} // namespace rb
