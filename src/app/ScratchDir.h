#pragma once
// A data directory of its own for one headless run (a scenario script, the no-display demo),
// removed with everything in it when the run ends, so that a player's progress is never touched.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/core/Status.h"

namespace rb {

class ScratchDir {
public:
    // `tag` goes into the directory's name (ridgeback-<tag>-XXXXXX), to tell runs apart.
    explicit ScratchDir(std::string tag) : tag_(std::move(tag)) {}
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    ~ScratchDir() {
        if (path_.empty()) return;
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }

    // Makes the directory under the system's temporary directory.
    Status Create() {
        std::error_code ec;
        auto base = std::filesystem::temp_directory_path(ec);
        if (ec) base = "/tmp";
        std::string pattern = (base / ("ridgeback-" + tag_ + "-XXXXXX")).string();
        if (mkdtemp(pattern.data()) == nullptr)
            return Status::Fail("cannot make a temporary data directory in " + base.string());
        path_ = pattern;
        return {};
    }
    const std::string& path() const { return path_; }

private:
    std::string tag_;
    std::string path_;
};

} // namespace rb
