#pragma once
// The second pendulum of the courses: the same swing, fields and defaults as Pendulum, kept as its
// own type because course scenes name it.
#include "obstacles/Pendulum.h"

namespace rb {

class vPendulum : public Pendulum {};

} // namespace rb
