#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavi::platform {

// One argument of a desktop entry's Exec value, quoted where the Desktop Entry
// rules need it, '%' doubled so it is never a field code.
std::string exec_argument(std::string_view argument);

// The text of a desktop entry as GKeyFile writes it: "[Desktop Entry]" and the keys
// in the given order, each value escaped as a desktop-entry string.
std::string desktop_entry_text(const std::vector<std::pair<std::string, std::string>>& keys);

}  // namespace tavi::platform
