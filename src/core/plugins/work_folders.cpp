#include "plugins/work_folders.h"

#include "base/digest.h"
#include "folders.h"

#include <cstdio>

namespace tavi {
namespace fs = std::filesystem;

bool is_work_folder_name(std::string_view name) {
  if (name == update_folder_name) return true;
  if (!name.starts_with(work_folder_prefix)) return false;
  const std::string_view digits = name.substr(work_folder_prefix.size());
  return digits.size() == 16 && digits.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

fs::path new_work_folder_path() {
  const std::string random = secure_random_bytes(8);
  std::uint64_t number = 0;
  for (unsigned char byte : random) number = number << 8 | byte;
  char digits[17];
  std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(number));
  return platform::temporary_folder() / (std::string(work_folder_prefix) + digits);
}

std::vector<fs::path> left_work_folders(const fs::path& temp_folder) {
  std::vector<fs::path> found;
  std::error_code error;
  fs::directory_iterator entries(temp_folder, error);
  for (auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error)) {
    const fs::path& path = entries->path();
    if (is_work_folder_name(platform::path_text(path.filename())) && platform::is_own_folder(path)) {
      found.push_back(path);
    }
  }
  return found;
}

void remove_left_work_folders(const fs::path& temp_folder) {
  for (const fs::path& folder : left_work_folders(temp_folder)) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

}  // namespace tavi
