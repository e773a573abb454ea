#include "platform/store/DataDir.h"

#include <cstdlib>
#include <filesystem>

namespace rb {

std::string DefaultDataDir() {
    namespace fs = std::filesystem;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg != nullptr && xdg[0] == '/') return (fs::path(xdg) / "ridgeback").string();
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] != '\0')
        return (fs::path(home) / ".local" / "share" / "ridgeback").string();
    return "ridgeback-data";
}

std::string PrefFilePath(std::string_view dataDir) {
    return (std::filesystem::path(dataDir) / kPrefFileName).string();
}

} // namespace rb
