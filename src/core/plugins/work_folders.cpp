/*
 * Names the hub's temporary work folders and clears away those left behind. Creating and
 * recognising a name use the same prefix and digit rule, so a change to one must be made in the
 * other.
 */
#include "plugins/work_folders.h"

#include "base/random_name.h"
#include "folders.h"

namespace tavi {
namespace fs = std::filesystem;

bool is_work_folder_name(std::string_view name) {
  // The fixed name also begins with the prefix, but "update" is not a run of hexadecimal digits,
  // so it needs its own test.
  if (name == update_folder_name) return true;
  if (!name.starts_with(work_folder_prefix)) return false;
  return is_random_name_digits(name.substr(work_folder_prefix.size()));
}

fs::path new_work_folder_path() {
  return platform::temporary_folder() / (std::string(work_folder_prefix) + random_name_digits());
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
  // The list is complete before the first removal, so no folder is deleted while its parent is
  // being walked.
  for (const fs::path& folder : left_work_folders(temp_folder)) {
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
}

}  // namespace tavi
