#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// Base64 with the URL-safe alphabet ('-' and '_'), without '=' padding (RFC 4648 §5).
std::string base64url_encode(std::string_view bytes);

// Strict: nothing for padding, a character outside the alphabet, a lone character in
// the last group, or bits set beyond the last whole byte.
std::optional<std::string> base64url_decode(std::string_view text);

}  // namespace tavi
