#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tavi::platform {

// One argument of a desktop entry's Exec value, quoted where the Desktop Entry
// rules need it, '%' doubled so it is never a field code.
std::string exec_argument(std::string_view argument);

// The text of a desktop entry: "[Desktop Entry]" and the keys in the given order,
// each value escaped as a desktop-entry string.
std::string desktop_entry_text(const std::vector<std::pair<std::string, std::string>>& keys);

// The text of a mimeapps.list with "mime_type=desktop_id" as the default application,
// everything else of the text kept as it was.
std::string with_default_application(std::string_view mimeapps, std::string_view mime_type,
                                     std::string_view desktop_id);

}  // namespace tavi::platform
