#pragma once

namespace rb {

// Registers every reflected type of the runtime, the game and the demo, once per process:
// later calls do nothing. The one list of registration functions lives in Registration.cpp.
void RegisterAllTypes();

} // namespace rb
