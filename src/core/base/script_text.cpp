#include "base/script_text.h"

#include <charconv>
#include <cmath>

namespace tavi {

std::string json_text(const nlohmann::json& value) {
  return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string js_number(double value) {
  if (!std::isfinite(value)) return "0";
  char buffer[400];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
  if (error != std::errc()) return "0";
  return std::string(buffer, end);
}

std::string page_event_script(std::string_view name, const nlohmann::json& data) {
  nlohmann::json event = {{"d", data}, {"n", name}};
  return "(function(m){window.__hubEmit && window.__hubEmit(m.n, m.d)})(" + json_text(event) + ")";
}

}  // namespace tavi
