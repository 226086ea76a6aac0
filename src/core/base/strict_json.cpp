#include "base/strict_json.h"

namespace tavi {

std::optional<nlohmann::json> parse_strict_json(std::string_view text,
                                                nlohmann::json::parser_callback_t callback) {
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  nlohmann::json value = nlohmann::json::parse(text, std::move(callback), /*allow_exceptions=*/false);
  if (value.is_discarded()) return std::nullopt;
  return value;
}

}  // namespace tavi
