/*
 * Makes, recognises and clears staging folders. The cleanup deletes by name alone, so
 * new_staging_path and is_staging_folder_name must agree on the pattern of prefix plus random
 * digits.
 */
#include "folder_job/staging_folder.h"

#include "base/random_name.h"
#include "folders.h"

#include <string>

namespace tavi {
namespace fs = std::filesystem;

bool is_staging_folder_name(std::string_view name) {
  return name.starts_with(staging_folder_prefix) && is_random_name_digits(name.substr(staging_folder_prefix.size()));
}

fs::path new_staging_path(const fs::path& folder) {
  return folder / (std::string(staging_folder_prefix) + random_name_digits());
}

void remove_left_staging_folders(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  for (auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error)) {
    if (!is_staging_folder_name(platform::path_text(entries->path().filename()))) continue;
    // A separate error code lets the loop go on past a folder that cannot be removed.
    std::error_code ignored;
    fs::remove_all(entries->path(), ignored);
  }
}

}  // namespace tavi
