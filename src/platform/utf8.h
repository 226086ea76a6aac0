#pragma once

#include <string>
#include <string_view>

namespace tavi {

// The bytes as UTF-8, each ill-formed sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view bytes);

}  // namespace tavi
