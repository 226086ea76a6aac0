#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace tavi {

// Compact JSON, keys in ascending byte order, non-ASCII as UTF-8; ill-formed UTF-8 in
// a string becomes U+FFFD instead of failing.
std::string json_text(const nlohmann::json& value);

// The shortest decimal that reads back as the same double, never with an exponent
// and without a trailing ".0"; a value that is not finite is written 0.
std::string js_number(double value);

// The script that delivers one event to the page's window.__hubEmit.
std::string page_event_script(std::string_view name, const nlohmann::json& data);

}  // namespace tavi
