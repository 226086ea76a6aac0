/*
 * Works out a product's bundle identifier, from its catalog record or its name.
 */
#include "plugins/bundle_identity.h"

#include "base/json_members.h"

namespace tavi {

std::string bundle_id_for(std::string_view product_name) {
  std::string id(bundle_id_prefix);
  for (char c : product_name) {
    if (c >= 'A' && c <= 'Z') {
      id += static_cast<char>(c - 'A' + 'a');
    } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // Anything else is dropped, so "Big Dog 2" and "big-dog2" both end in "bigdog2" and count as
      // one product.
      id += c;
    }
  }
  return id;
}

std::string product_bundle_id(const nlohmann::json& record) {
  const nlohmann::json& bundle_id = member_or_null(record, "bundleId");
  if (bundle_id.is_string()) return bundle_id.get<std::string>();
  return bundle_id_for(text_member(record, "id"));
}

}  // namespace tavi
