/*
 * Builds the texts of desktop entries and of mimeapps.list without touching any file. An Exec
 * value passes through two layers in a fixed order: its arguments are quoted first, and the
 * finished value is then escaped like every other string in the entry. The mimeapps.list edit
 * splits the text into lines, changes or adds one entry, and joins the lines again.
 */
#include "desktop_entry_linux.h"

#include <algorithm>
#include <sstream>

namespace tavi::platform {
namespace {

constexpr std::string_view reserved_in_exec = " \t\n\"'\\><~|&;$*?#()`";
constexpr std::string_view escaped_in_quotes = "\"`$\\";

// A desktop-entry string value: backslash, line ends and tabs escaped, a leading space kept.
std::string escape_value(std::string_view value) {
  std::string escaped;
  for (std::size_t i = 0; i < value.size(); ++i) {
    switch (value[i]) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      case ' ':
        // Readers drop blanks after the '=', so only a space in first place needs the escape.
        escaped += i == 0 ? "\\s" : " ";
        break;
      default:
        escaped += value[i];
    }
  }
  return escaped;
}

std::vector<std::string> lines_of(std::string_view text) {
  std::vector<std::string> lines;
  std::istringstream stream{std::string(text)};
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

bool is_section_header(const std::string& line) { return line.starts_with('['); }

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
  std::string text = "[Desktop Entry]\n";
  for (const auto& [key, value] : keys) text += key + "=" + escape_value(value) + "\n";
  return text;
}

std::string with_default_application(std::string_view mimeapps, std::string_view mime_type,
                                     std::string_view desktop_id) {
  std::vector<std::string> lines = lines_of(mimeapps);
  const std::string prefix = std::string(mime_type) + "=";
  const std::string entry = prefix + std::string(desktop_id);
  auto header = std::find(lines.begin(), lines.end(), "[Default Applications]");
  if (header == lines.end()) {
    // A blank line sets the new section off, unless the text is empty or already ends with one.
    if (!lines.empty() && !lines.back().empty()) lines.emplace_back();
    lines.emplace_back("[Default Applications]");
    lines.push_back(entry);
  } else {
    // The search stops at the next header, so a line for the same type in another section is left
    // alone.
    auto end = std::find_if(header + 1, lines.end(), is_section_header);
    auto existing = std::find_if(header + 1, end,
                                 [&](const std::string& line) { return line.starts_with(prefix); });
    if (existing != end) {
      *existing = entry;
    } else {
      // Steps back over blank lines at the section's end, so the new entry joins the others and
      // the gap before the next header stays. In a section without entries it stops right below
      // the header.
      auto last_filled = end;
      while (last_filled != header + 1 && (last_filled - 1)->empty()) --last_filled;
      lines.insert(last_filled, entry);
    }
  }
  std::string text;
  // Each line gets a line end, so a text that lacked the final one gains it.
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

}  // namespace tavi::platform
