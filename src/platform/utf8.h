#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace tavi {

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

// A path as UTF-8 text; what cannot be represented becomes U+FFFD.
std::string path_text(const std::filesystem::path& path);

}  // namespace tavi
