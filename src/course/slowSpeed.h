#pragma once
// A marker left on some course volumes; it has no behaviour and no fields.
#include "platform/core/Component.h"

namespace rb {

class slowSpeed : public Component {};

} // namespace rb
