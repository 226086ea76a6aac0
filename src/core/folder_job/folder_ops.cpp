#include "folder_job/folder_ops.h"

#include "tree_copy.h"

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
    fs::remove_all(path, error);
  } else {
    fs::remove(path, error);
  }
  return error;
}

std::error_code copy_tree(const fs::path& source, const fs::path& target) {
  return from_os(platform::copy_tree(source, target));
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
  if ((error = remove_path(target))) return error;
  return copy_tree(source, target);
}

}  // namespace tavi
