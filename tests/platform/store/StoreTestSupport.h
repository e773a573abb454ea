#pragma once
// Small fixtures for the store tests: a scratch directory and a count of error lines.
#include "platform/core/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace rb::test {

// A fresh directory under the system temp dir, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "ridgeback-store-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        path_ = pattern;
    }
    ~TempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Error lines written to the log since construction.
class ErrorLines {
public:
    ErrorLines() : mark_(Debug::Dropped() + Debug::Lines().size()) {}
    std::vector<std::string> Texts() const {
        std::vector<std::string> out;
        const auto& lines = Debug::Lines();
        const std::size_t dropped = Debug::Dropped();
        for (std::size_t i = mark_ > dropped ? mark_ - dropped : 0; i < lines.size(); ++i)
            if (lines[i].level == LogLevel::Error) out.push_back(lines[i].text);
        return out;
    }
    std::size_t Count() const { return Texts().size(); }

private:
    std::size_t mark_;
};

inline std::string ReadBytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteBytes(const std::filesystem::path& p, const std::string& bytes) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace rb::test
