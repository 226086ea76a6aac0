#include "base/strict_json.h"

namespace tavi {
namespace {

// Whether no array or object of the text opens deeper than the bound. Brackets inside
// strings are text; for a text that is not JSON the answer does not matter.
bool nesting_within(std::string_view text, std::size_t bound) {
  std::size_t depth = 0;
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (in_string) {
      if (c == '\\') {
        ++i;
      } else if (c == '"') {
        in_string = false;
      }
    } else if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      if (++depth > bound) return false;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return true;
}

}  // namespace

std::optional<nlohmann::json> parse_json(std::string_view text, nlohmann::json::parser_callback_t callback) {
  if (!nesting_within(text, max_json_depth)) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text, std::move(callback), /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                nlohmann::json::parser_callback_t callback) {
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  return parse_json(text, std::move(callback));
}

}  // namespace tavi
