// Parsing the game's JSON text: the depth cap and its place, parse errors with their place, and
// excerpts of values that stay short whatever the value.
#include "platform/core/JsonText.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

namespace rb {
namespace {

// Depth counts the brackets around the inner text, so Nested(2) gives [[1]] and the value in the
// middle adds no level.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner +
           std::string(static_cast<std::size_t>(depth), ']');
}

TEST(ParseJsonTest, RefusesDeepNestingAndBadTextWithTheirPlace) {
    struct Case {
        const char* what;
        std::string text;
        std::string error; // "" when it parses
    } cases[] = {
        {"as deep as allowed", Nested(kMaxJsonDepth), ""},
        {"one level deeper", Nested(kMaxJsonDepth + 1),
         "JSON nested deeper than 128 levels at line 1, column 129"},
        {"far deeper: refused before the parser sees it", Nested(100000),
         "JSON nested deeper than 128 levels at line 1, column 129"},
        {"objects count as levels too", std::string(200, '{'),
         "JSON nested deeper than 128 levels at line 1, column 129"},
        {"brackets inside strings do not count", "[\"" + std::string(500, '[') + "\\\"[[\"]", ""},
        {"the place counts lines", "{\n  \"a\": " + Nested(kMaxJsonDepth) + "}",
         "JSON nested deeper than 128 levels at line 2, column 135"},
        {"a syntax error names line and column", "{\n  \"a\": 1,\n  \"b\" 2\n}",
         "malformed JSON at line 3, column 7: syntax error while parsing object separator - unexpected "
         "number literal; expected ':'"},
        {"a number beyond a double", "[1e999]", "malformed JSON: number overflow parsing '1e999'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A string marks the value because no accepted case has a string at its top level: a
        // successful parse must replace it and a refused one must leave it alone.
        Json v = "untouched";
        EXPECT_EQ(ParseJson(c.text, v), c.error);
        if (c.error.empty())
            EXPECT_FALSE(v.is_string());
        else
            EXPECT_EQ(v, "untouched");
    }
}

TEST(JsonExcerptTest, StaysShortForAnyValue) {
    Json deep = Json::array(); // built in memory, where nothing caps its depth
    for (int i = 0; i < 100000; ++i) {
        Json outer = Json::array();
        // Moving wraps the array built so far at constant cost; a copy would walk all its levels
        // on each pass.
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    Json wide = Json::array();
    for (int i = 0; i < 100000; ++i)
        wide.push_back(i);
    struct Case {
        const char* what;
        Json value;
        // With the limit of 20 used below, a cut excerpt is 17 characters of JSON plus three dots;
        // the first case has 19 characters and fits whole.
        std::string excerpt;
    } cases[] = {
        {"a short value is its JSON", Json::parse(R"({"a":[1,2],"b":"x"})"), R"({"a":[1,2],"b":"x"})"},
        {"deep nesting is cut", std::move(deep), std::string(17, '[') + "..."},
        {"a long array is cut", std::move(wide), "[0,1,2,3,4,5,6,7,..."},
        {"a long string is cut", Json(std::string(1000000, 'a')), "\"" + std::string(16, 'a') + "..."},
    };
    // Taken by reference, since copying the deep value would recurse once per level.
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(JsonExcerpt(c.value, 20), c.excerpt);
    }
}

} // namespace
} // namespace rb
