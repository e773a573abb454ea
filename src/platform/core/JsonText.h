#pragma once
// JSON text as the game reads it from content files and scripts.
//
// The JSON library parses iteratively, but copies, comparisons and dump() recurse once per level
// of nesting: a file nested 100,000 deep would overflow the stack long after it was read. So every
// text the game parses goes through ParseJson, which refuses nesting deeper than kMaxJsonDepth
// before the library sees it, and error messages quote values through JsonExcerpt, which never
// prints more than a line however large the value is.
#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace rb {

using Json = nlohmann::json;

// Arrays and objects inside one another; the game's deepest content (a prefab's objects and
// children) uses about twenty.
inline constexpr int kMaxJsonDepth = 128;

// Parses `text` into `out`. Returns "" or what is wrong, with its place:
//   "malformed JSON at line 3, column 14: syntax error while parsing value - ..."
//   "JSON nested deeper than 128 levels at line 1, column 129"
// `out` is left untouched on error.
std::string ParseJson(std::string_view text, Json& out, int maxDepth = kMaxJsonDepth);

// The depth half of ParseJson's checks: "" or the "nested deeper" message. For readers that take
// text which is not JSON as something else (script values) but must still refuse deep JSON.
std::string JsonDepthError(std::string_view text, int maxDepth = kMaxJsonDepth);

// A value for an error message: its JSON text when that is at most `maxChars` long, else a cut
// that ends in "...". Runs in time proportional to `maxChars`, not to the value.
std::string JsonExcerpt(const Json& v, std::size_t maxChars = 60);

} // namespace rb
