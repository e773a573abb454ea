// Fuzz target: any script text is parsed into commands or refused with a line number, never a
// crash. (Running scripts is left out: `wait 1e9` is a legitimate way to spend a long time.)
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<rb::ScriptCommand> commands;
    int errorLine = 0;
    std::string error;
    (void)rb::ParseScript(in, commands, errorLine, error);
    return 0;
}
