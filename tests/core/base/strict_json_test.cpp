#include "base/strict_json.h"
#include "json_depth.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {



class JsonDepth : public ::testing::TestWithParam<std::size_t> {};

// The third text has an escaped quote in every level's key: a count that took it for the
// end of the string would see only every other level.
TEST_P(JsonDepth, ArraysAndObjectsCountAlike) {
  const std::size_t depth = GetParam();
  std::string objects, escaped_keys;
  for (std::size_t i = 1; i < depth; ++i) {
    objects += R"({"a":)";
    escaped_keys += R"({"a\"":)";
  }
  objects += "[]" + std::string(depth - 1, '}');
  escaped_keys += "[]" + std::string(depth - 1, '}');
  for (const std::string& text : {nesting::arrays(depth), objects, escaped_keys}) {
    EXPECT_EQ(parse_json(text).has_value(), nesting::within_bound(depth)) << text.substr(0, 40);
    EXPECT_EQ(parse_strict_json(text).has_value(), nesting::within_bound(depth)) << text.substr(0, 40);
  }
}

INSTANTIATE_TEST_SUITE_P(Depths, JsonDepth, nesting::depths(), nesting::name);

TEST(JsonDepth, BracketsInsideStringsAreText) {
  const std::string brackets(1'000'000, '[');
  EXPECT_EQ(parse_json("[\"" + brackets + "\"]"), nlohmann::json::array({brackets}));
  EXPECT_EQ(parse_json(R"(["\"[", "\\", ["]"]])"), nlohmann::json::parse(R"(["\"[", "\\", ["]"]])"));
}

TEST(StrictJson, ByteOrderMark) {
  EXPECT_EQ(parse_json("\xEF\xBB\xBF[1]"), nlohmann::json::array({1}));
  EXPECT_EQ(parse_strict_json("\xEF\xBB\xBF[1]"), std::nullopt);
  EXPECT_EQ(parse_json("[1] x"), std::nullopt);
  EXPECT_EQ(parse_json(" [1]\r\n\t"), nlohmann::json::array({1}));
}

}  // namespace
}  // namespace tavi
