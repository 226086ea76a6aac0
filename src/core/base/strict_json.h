#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string_view>

namespace tavi {

// The readers of every JSON text from outside the program: service answers, the settings
// file, module descriptions, the page's calls and the elevated copy's job.
//
// The deepest nesting of arrays and objects such a text may have. Real texts are a handful
// of levels deep; copying, comparing and writing a value recurse once per level, so a
// deeper text is refused before any value is built.
inline constexpr std::size_t max_json_depth = 128;

// One JSON value with only JSON white space around it, nested at most max_json_depth
// levels; nothing for any other text. A byte-order mark at the start is passed over.
// The callback, when given, sees the reader's events as nlohmann::json::parse does.
std::optional<nlohmann::json> parse_json(std::string_view text,
                                         nlohmann::json::parser_callback_t callback = nullptr);

// The same after RFC 8259 to the letter: a byte-order mark at the start is refused.
std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                nlohmann::json::parser_callback_t callback = nullptr);

}  // namespace tavi
