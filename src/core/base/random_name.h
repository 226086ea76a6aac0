#pragma once

#include <string>
#include <string_view>

namespace tavi {

// 16 lower-case hexadecimal digits from the secure random source: the part of a folder's
// name that sets it apart from every other of its kind.
std::string random_name_digits();

bool is_random_name_digits(std::string_view text);

}  // namespace tavi
