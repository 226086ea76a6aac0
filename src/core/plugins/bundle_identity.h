#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tavi {

inline constexpr std::string_view bundle_id_prefix = "com.quillonfox.";

// "com.quillonfox." and the name's ASCII letters and digits, lower-cased.
std::string bundle_id_for(std::string_view product_name);

// A catalog record's "bundleId" when it is a string, else bundle_id_for its "id".
std::string product_bundle_id(const nlohmann::json& record);

}  // namespace tavi
