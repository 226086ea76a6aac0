#include "tree_copy.h"

#include "folders.h"

#include <windows.h>

namespace tavi::platform {

// Folders are walked by path; files go through CopyFileExW; a link or any other
// reparse point is refused.
OsStatus copy_tree(const std::filesystem::path& source, const std::filesystem::path& target) {
  std::error_code error;
  std::filesystem::create_directories(target, error);
  if (error) return os_error(error.value());
  std::filesystem::directory_iterator entries(source, error);
  for (auto end = std::filesystem::directory_iterator(); !error && entries != end;
       entries.increment(error)) {
    const std::filesystem::path name = entries->path().filename();
    const DWORD attributes = GetFileAttributesW((source / name).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return last_os_error();
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return os_error(ERROR_CANT_ACCESS_FILE);
    OsStatus copied = (attributes & FILE_ATTRIBUTE_DIRECTORY)
                          ? copy_tree(source / name, target / name)
                          : platform::copy_file(source / name, target / name);
    if (std::holds_alternative<OsError>(copied)) return copied;
  }
  if (error) return os_error(error.value());
  return Done{};
}

// No MOVEFILE_REPLACE_EXISTING and no MOVEFILE_COPY_ALLOWED: onto nothing, and only on
// one volume.
OsStatus move_within_volume(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (!MoveFileExW(from.c_str(), to.c_str(), 0)) return last_os_error();
  return Done{};
}

}  // namespace tavi::platform
