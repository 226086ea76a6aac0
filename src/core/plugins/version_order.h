#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace tavi {

// The dotted parts of a version text; a part that is not a whole number counts 0.
std::vector<std::int64_t> parse_version(std::string_view text);

// Negative when a is older than b, zero when equal, positive when newer; missing parts count 0.
int compare_versions(std::string_view a, std::string_view b);

}  // namespace tavi
