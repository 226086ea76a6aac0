#include "bundle_identity.h"

namespace tavi {

// Other bytes are dropped, so "My Synth-2" ends in "mysynth2", and names that differ only in
// spacing or punctuation share an identifier.
std::string bundle_id_for(std::string_view product_name) {
  std::string id(bundle_id_prefix);
  for (char c : product_name) {
    if (c >= 'A' && c <= 'Z') {
      id += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      id += c;
    }
  }
  return id;
}

std::string product_bundle_id(const nlohmann::json& record) {
  auto text_member = [&](const char* key) -> const nlohmann::json* {
    if (!record.is_object()) return nullptr;
    auto it = record.find(key);
    return it != record.end() && it->is_string() ? &*it : nullptr;
  };
  if (const auto* bundle_id = text_member("bundleId")) return bundle_id->get<std::string>();
  const auto* id = text_member("id");
  return bundle_id_for(id ? id->get_ref<const std::string&>() : std::string_view());
}

}  // namespace tavi
