#pragma once
// Lengths of the sound clips, by name, in seconds. The host that loads the sound files fills it;
// a clip it does not list plays for kUnknownLength seconds unless it loops or is stopped.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace rb {

class AudioClips {
public:
    static constexpr float kUnknownLength = 1.0f;

    static void SetLength(std::string_view clip, float seconds);
    static std::optional<float> Length(std::string_view clip);
    static void Clear();
    // Bumped by every SetLength and Clear: a length read earlier still holds while it is the same.
    static uint64_t version() { return version_; }

private:
    // Looked up by string_view without making a string: sources ask every frame they play.
    struct Hash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    using Table = std::unordered_map<std::string, float, Hash, std::equal_to<>>;
    static Table& table();
    static inline uint64_t version_ = 0;
};

} // namespace rb
