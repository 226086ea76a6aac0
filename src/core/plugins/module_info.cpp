#include "plugins/module_info.h"

#include "base/json_members.h"
#include "base/strict_json.h"
#include "utf8.h"

namespace tavi {
namespace {

// Whether the first character after the white space at the start of rest closes a value.
bool closes_next(std::string_view rest) {
  while (auto scalar = first_scalar(rest)) {
    if (!is_unicode_white_space(scalar->value)) break;
    rest.remove_prefix(scalar->length);
  }
  return !rest.empty() && (rest.front() == '}' || rest.front() == ']');
}

// Whether the object's member is exactly this text.
bool is_text(const nlohmann::json& object, const char* key, std::string_view text) {
  const nlohmann::json& value = member_or_null(object, key);
  return value.is_string() && value.get_ref<const std::string&>() == text;
}

}  // namespace

std::string drop_trailing_commas(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  bool in_string = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (in_string) {
      out += c;
      if (c == '"') {
        in_string = false;
      } else if (c == '\\' && i + 1 < text.size()) {
        // The escaped character, whole: every byte of it.
        auto scalar = first_scalar(text.substr(i + 1));
        std::size_t length = scalar ? scalar->length : 1;
        out += text.substr(i + 1, length);
        i += length;
      }
    } else if (c == '"') {
      out += c;
      in_string = true;
    } else if (c != ',' || !closes_next(text.substr(i + 1))) {
      out += c;
    }
  }
  return out;
}

std::optional<ModuleInfo> read_module_info(std::string_view text) {
  if (!is_valid_utf8(text)) return std::nullopt;
  std::optional<nlohmann::json> module = parse_strict_json(drop_trailing_commas(text));
  if (!module || !module->is_object()) return std::nullopt;

  // The JSON pointer "/Factory Info/Vendor".
  if (!is_text(member_or_null(*module, "Factory Info"), "Vendor", maker_vendor)) return std::nullopt;
  std::string name = text_member(*module, "Name");
  if (name.empty()) return std::nullopt;
  return ModuleInfo{std::move(name), text_member(*module, "Version", "0")};
}

}  // namespace tavi
