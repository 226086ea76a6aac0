/*
 * Carries out a folder job on the disk, removals first and then the copy. Failures from the
 * standard library and from the platform layer are brought to one error type, so the caller can
 * test either for missing rights.
 */
#include "folder_ops.h"

#include "folders.h"

namespace tavi {
namespace fs = std::filesystem;
namespace {

std::error_code from_os(const platform::OsStatus& status) {
  if (const auto* failure = std::get_if<platform::OsError>(&status)) {
    return std::error_code(failure->code, std::system_category());
  }
  return {};
}

}  // namespace

std::error_code remove_path(const fs::path& path) {
  std::error_code error;
  fs::file_status status = fs::status(path, error);
  if (error || !fs::exists(status)) return {};
  if (fs::is_directory(status)) {
    // A link to a folder also comes here, because its status is that of the folder; remove_all
    // deletes only the link.
    fs::remove_all(path, error);
  } else {
    fs::remove(path, error);
  }
  return error;
}

std::error_code copy_tree(const fs::path& source, const fs::path& target) {
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return error;
  fs::directory_iterator entries(source, error);
  for (auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error)) {
    const fs::path name = entries->path().filename();
    // The entry's own status is read, so a link to a folder is not walked into and a loop of links
    // cannot recurse.
    fs::file_status status = entries->symlink_status(error);
    if (error) return error;
    error = fs::is_directory(status) ? copy_tree(source / name, target / name)
                                     : from_os(platform::copy_file(source / name, target / name));
    if (error) return error;
  }
  // Also carries a failure to open the source or to step to its next entry, both of which end the
  // loop.
  return error;
}

std::error_code run_folder_job(const Job& job) {
  for (const fs::path& path : job.remove) {
    if (std::error_code error = remove_path(path)) return error;
  }
  if (!job.copy) return {};
  const auto& [source, target] = *job.copy;
  std::error_code error;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  if (error) return error;
  // Without this, files that the source no longer has would linger in the new tree.
  if ((error = remove_path(target))) return error;
  return copy_tree(source, target);
}

bool is_permission_denied(const std::error_code& error) {
  // POSIX systems report a refusal as either EACCES or EPERM, so both conditions count.
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

}  // namespace tavi
