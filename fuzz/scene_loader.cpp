// Fuzz target: any bytes given to the scene loader come back as a scene or one error, never a
// crash or a hang: nesting without end, includes that include each other or name files outside
// the content folder are errors. Build with `make fuzz` (clang's libFuzzer).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "app/Registration.h"
#include "app/content/ContentGenerators.h"
#include "platform/core/Debug.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool init = [] {
        rb::RegisterAllTypes();
        // The tests' content, whose prefabs include each other in a cycle (corpus: include_cycle).
        rb::RegisterContentGenerators(RIDGEBACK_FUZZ_CONTENT_DIR);
        rb::Debug::SetEcho(false);
        return true;
    }();
    (void)init;
    static rb::Runtime runtime;
    rb::Scene scene("Fuzz", 0);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)rb::SceneLoader::LoadText(text, "fuzz.json", scene);
    return 0;
}
