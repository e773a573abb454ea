// Fuzz target: any text given as a `set` or `expect` value is read, matched against itself and
// printed, or refused with a message, never a crash (deep nesting used to overflow the stack in
// the matching and printing, which recurse per level).
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "app/ScenarioRunner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rb::Json value;
    std::string error;
    if (!rb::ScriptValue(text, value, error)) return 0;
    (void)rb::JsonMatches(value, value);
    (void)rb::JsonContains(value, value);
    (void)value.dump(-1, ' ', false, rb::Json::error_handler_t::replace);
    return 0;
}
