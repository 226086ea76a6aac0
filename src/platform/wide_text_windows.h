#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavi::platform {

// UTF-8 to UTF-16; ill-formed bytes become U+FFFD.
std::wstring to_wide(std::string_view text);
// UTF-16 to UTF-8; unpaired surrogates become U+FFFD.
std::string to_utf8(std::wstring_view text);
// UTF-16 to UTF-8, nothing when the text holds an unpaired surrogate.
std::optional<std::string> to_utf8_strict(std::wstring_view text);

}  // namespace tavi::platform
