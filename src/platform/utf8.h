#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

bool is_valid_utf8(std::string_view bytes);

// One Unicode scalar value and the bytes it takes.
struct Scalar {
  char32_t value;
  std::size_t length;
};

// The scalar value at the start of the text; nothing when it is ill-formed or empty.
std::optional<Scalar> first_scalar(std::string_view text);

// The White_Space property of Unicode.
bool is_unicode_white_space(char32_t c);

// The text without Unicode white space at either end.
std::string_view trim_unicode_white_space(std::string_view text);

// A path as UTF-8 text; what cannot be represented becomes U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tavi
