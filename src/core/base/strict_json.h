#pragma once

#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

namespace tavi {

// One JSON value (RFC 8259) with only JSON white space around it. Unlike the
// library's own reader, a byte-order mark at the start is refused.
// The callback, when given, sees the reader's events as nlohmann::json::parse does.
std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                nlohmann::json::parser_callback_t callback = nullptr);

}  // namespace tavi
