/*
 * Installs and removes bundles in the VST3 folder as folder jobs. Both operations first list the
 * installed copies by bundle identifier, so copies are found whatever their file names. Installing
 * puts the removals and the copy into one job; uninstalling tries the Recycle Bin first and makes
 * a job only for what is left.
 */
#include "plugins/placement.h"

#include "folder_job/folder_job_apply.h"
#include "folders.h"
#include "plugins/vst3_scan.h"

namespace tavi {
namespace fs = std::filesystem;
namespace {

std::vector<fs::path> installed_copies(const std::string& bundle_id) {
  std::vector<fs::path> paths;
  for (InstalledBundle& bundle : installed_bundles()) {
    if (bundle.bundle_id == bundle_id) paths.push_back(std::move(bundle.path));
  }
  return paths;
}

// The source as the file system names it: an elevated copy takes it only when no link
// leads there, and the session's temporary folder may be named through one.
fs::path real_path(const fs::path& source) {
  auto resolved = platform::canonical_path(source);
  if (auto* path = std::get_if<fs::path>(&resolved)) return std::move(*path);
  return source;
}

}  // namespace

Status place_bundle(const fs::path& source, const std::string& bundle_id, platform::ElevatedRunner& elevation) {
  const fs::path target = maker_folder() / source.filename();
  std::vector<fs::path> others = installed_copies(bundle_id);
  // The target may itself be an installed copy. It is where the job copies to, so it must not also
  // be listed for removal.
  std::erase(others, target);
  return apply_folder_job(Job{std::move(others), Job::Copy{real_path(source), target}}, elevation);
}

Result<std::uint64_t> uninstall_bundles(const std::string& bundle_id, platform::ElevatedRunner& elevation,
                                        const TrashMover& move_to_trash) {
  std::vector<fs::path> copies = installed_copies(bundle_id);
  std::vector<fs::path> leftovers;
  for (const fs::path& path : copies) {
    // A failed move is not an error yet; the path is kept for permanent removal.
    if (std::holds_alternative<platform::OsError>(move_to_trash(path))) leftovers.push_back(path);
  }
  if (!leftovers.empty()) {
    Status removed = apply_folder_job(Job{std::move(leftovers), std::nullopt}, elevation);
    if (!removed) return std::move(removed).error();
  }
  // Counts the copies found at the start, however each was removed, and is 0 when none was
  // installed.
  return static_cast<std::uint64_t>(copies.size());
}

}  // namespace tavi
