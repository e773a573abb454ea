#pragma once
// Lets scene data switch an object on or off from a button: a binding calls Show or Hide on the
// switch of the object to change. Its operations work while the object is inactive, which is
// the point of it (a closed panel can be opened).
#include "platform/core/Component.h"

namespace rb {

class ObjectSwitch : public Component {
public:
    void Show();
    void Hide();
    void SetActive(bool on);
};

} // namespace rb
