/*
 * Carries out folder jobs on disk. Without a copy the listed paths are simply removed; with one,
 * the new tree is staged beside the target, the paths are removed and the staged tree is renamed
 * into place. StagedCopy owns the staging path during the run, and its destructor clears what is
 * left there on every early return.
 */
#include "folder_job/folder_ops.h"

#include "folder_job/staging_folder.h"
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

std::error_code remove_paths(const std::vector<fs::path>& paths) {
  for (const fs::path& path : paths) {
    if (std::error_code error = remove_path(path)) return error;
  }
  return {};
}

// A copy made beside its target, gone again unless it was put in place.
class StagedCopy {
public:
  // Only picks a name; nothing exists there until copy_from. Sharing the target's parent lets the
  // later step be a move within one volume.
  explicit StagedCopy(const fs::path& target) : target_(target), path_(new_staging_path(target.parent_path())) {}
  ~StagedCopy() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  StagedCopy(const StagedCopy&) = delete;
  StagedCopy& operator=(const StagedCopy&) = delete;

  std::error_code copy_from(const fs::path& source) const { return copy_tree(source, path_); }

  // Whatever is at the target goes aside first, so that the target holds either it or
  // the whole copy; it comes back when the copy cannot take its place.
  std::error_code put_in_place() {
    std::error_code absent;
    // symlink_status looks at the link itself, so even a link that leads nowhere counts as
    // occupying the target.
    const bool occupied = fs::exists(fs::symlink_status(target_, absent));
    const fs::path aside = new_staging_path(target_.parent_path());
    if (occupied) {
      if (std::error_code error = from_os(platform::move_within_volume(target_, aside))) return error;
    }
    if (std::error_code error = from_os(platform::move_within_volume(path_, target_))) {
      if (occupied) platform::move_within_volume(aside, target_);
      return error;
    }
    std::error_code error;
    // The new tree is already in place here. If the old one cannot be fully removed, its name
    // still marks it for remove_left_staging_folders in a later run.
    if (occupied) fs::remove_all(aside, error);
    return error;
  }

private:
  fs::path target_;
  fs::path path_;
};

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
  if (!job.copy) return remove_paths(job.remove);
  const fs::path& source = job.copy->source;
  // "/a/b/" has no filename and its parent_path is "/a/b". Without this step the staging folder
  // would land inside the target instead of beside it.
  const fs::path target = job.copy->target.has_filename() ? job.copy->target : job.copy->target.parent_path();
  std::error_code error;
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), error);
  if (error) return error;
  // Must come before copy_from, since this run's own staging folder bears the same kind of name
  // and would be removed too.
  remove_left_staging_folders(target.parent_path());
  StagedCopy staged(target);
  if ((error = staged.copy_from(source))) return error;
  if ((error = remove_paths(job.remove))) return error;
  return staged.put_in_place();
}

}  // namespace tavi
