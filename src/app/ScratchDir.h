#pragma once
// A data directory of its own for one headless run (autoplay, the no-display demo), removed with
// everything in it when the run ends, so that a player's progress is never touched.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace rb {

class ScratchDir {
public:
    ScratchDir() = default;
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // Makes the directory under the system's temporary directory; "" when that fails.
    std::string Create() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / "ridgeback-autoplay-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) return {};
        path_ = pattern;
        return path_;
    }

    // The data directory a headless run uses: `given` when it names one, else this scratch
    // directory ("" when it cannot be made).
    std::string Or(const std::string& given) { return given.empty() ? Create() : given; }

private:
    std::string path_;
};

} // namespace rb
