#include "desktop_entry_linux.h"

#include "glib_linux.h"

namespace tavi::platform {
namespace {

constexpr std::string_view reserved_in_exec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view escaped_in_quotes = "\"`$\\";

}  // namespace

std::string exec_argument(std::string_view argument) {
  std::string doubled_percent;
  for (char c : argument) doubled_percent += c == '%' ? std::string("%%") : std::string(1, c);
  // An empty argument is quoted as well, since without quotes it would vanish from the command.
  if (!argument.empty() && argument.find_first_of(reserved_in_exec) == std::string_view::npos) {
    return doubled_percent;
  }
  std::string quoted = "\"";
  for (char c : doubled_percent) {
    // This is the first of two layers: /opt/a$b becomes "/opt/a\$b" here, and escape_value later
    // doubles that backslash to give "/opt/a\\$b" in the file.
    if (escaped_in_quotes.find(c) != std::string_view::npos) quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string desktop_entry_text(const std::vector<std::pair<std::string, std::string>>& keys) {
  GKeyFilePtr file(g_key_file_new());
  for (const auto& [key, value] : keys) {
    g_key_file_set_string(file.get(), G_KEY_FILE_DESKTOP_GROUP, key.c_str(), value.c_str());
  }
  return GTextPtr(g_key_file_to_data(file.get(), nullptr, nullptr)).get();
}

}  // namespace tavi::platform
