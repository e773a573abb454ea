#include "platform/core/JsonText.h"

#include <nlohmann/json.hpp>

namespace rb {
namespace {

// Line and column (both from 1) of a byte offset.
std::string Where(std::string_view text, std::size_t offset) {
    std::size_t line = 1, col = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(col);
}

// The offset of the bracket that opens level maxDepth + 1, or npos. Brackets inside strings do
// not count; text that is not JSON at all is left for the parser to describe.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

// Appends v's JSON text to `out` until `out` holds more than `limit` characters.
void Append(const Json& v, std::string& out, std::size_t limit) {
    if (out.size() > limit) return;
    if (v.is_array()) {
        out += '[';
        bool first = true;
        for (const Json& x : v) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            Append(x, out, limit);
        }
        out += ']';
    } else if (v.is_object()) {
        out += '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end(); ++it) {
            if (out.size() > limit) return;
            if (!first) out += ',';
            first = false;
            Append(Json(it.key()), out, limit);
            out += ':';
            Append(it.value(), out, limit);
        }
        out += '}';
    } else if (v.is_string() && v.get_ref<const std::string&>().size() > limit) {
        // Only the part that can show is escaped.
        out += Json(v.get_ref<const std::string&>().substr(0, limit))
                   .dump(-1, ' ', false, Json::error_handler_t::replace);
    } else {
        out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
}

} // namespace

std::string JsonDepthError(std::string_view text, int maxDepth) {
    const std::size_t at = TooDeepAt(text, maxDepth);
    if (at == std::string_view::npos) return {};
    return "JSON nested deeper than " + std::to_string(maxDepth) + " levels at " + Where(text, at);
}

std::string ParseJson(std::string_view text, Json& out, int maxDepth) {
    if (std::string e = JsonDepthError(text, maxDepth); !e.empty()) return e;
    try {
        out = Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // Keep the library's explanation, drop its own position prefix.
        const auto syntax = what.find("syntax error");
        return "malformed JSON at " + Where(text, e.byte > 0 ? e.byte - 1 : 0) + ": " +
               (syntax == std::string::npos ? what : what.substr(syntax));
    } catch (const Json::exception& e) {
        // For example a number too large for a double; drop the library's error-id prefix.
        std::string what = e.what();
        const auto close = what.find("] ");
        return "malformed JSON: " + (close == std::string::npos ? what : what.substr(close + 2));
    }
    return {};
}

std::string JsonExcerpt(const Json& v, std::size_t maxChars) {
    std::string out;
    if (maxChars < 4) maxChars = 4;
    // Each level adds a bracket before it goes deeper, so the recursion stops within maxChars
    // levels even for a value built in memory, whose nesting nothing capped.
    Append(v, out, maxChars);
    if (out.size() <= maxChars) return out;
    out.resize(maxChars - 3);
    return out + "...";
}

} // namespace rb
