#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace tavi {

// The object's member, or null when the value is not an object or has no such member.
inline const nlohmann::json& member_or_null(const nlohmann::json& object, const char* key) {
  static const nlohmann::json none;
  if (!object.is_object()) return none;
  auto it = object.find(key);
  return it == object.end() ? none : *it;
}

// The member's text when it is a JSON string, otherwise the fallback.
inline std::string text_member(const nlohmann::json& object, const char* key, std::string fallback = "") {
  const nlohmann::json& value = member_or_null(object, key);
  return value.is_string() ? value.get<std::string>() : std::move(fallback);
}

}  // namespace tavi
