#include "folder_job/folder_job_checks.h"

#include "folders.h"
#include "invoking_user.h"
#include "plugins/vst3_scan.h"
#include "plugins/work_folders.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <optional>

namespace tavi {
namespace fs = std::filesystem;
namespace {

std::optional<fs::path> canonical_form(const fs::path& path) {
  // A NUL byte would cut the path short on its way to the system.
  if (path.native().find('\0') != fs::path::string_type::npos) return std::nullopt;
  auto resolved = platform::canonical_path(path);
  if (auto* found = std::get_if<fs::path>(&resolved)) return std::move(*found);
  return std::nullopt;
}

bool strictly_inside(const std::optional<fs::path>& path, const fs::path& folder) {
  return path && lies_inside(*path, folder) && *path != folder;
}

// The folder holding the path's last normal name; nothing when the path ends otherwise
// (in "..", at a root, or empty). Trailing separators and "." are passed over.
std::optional<fs::path> parent_of_named(const fs::path& path) {
  std::vector<fs::path> parts(path.begin(), path.end());
  while (!parts.empty() && (parts.back().empty() || parts.back() == ".")) parts.pop_back();
  if (parts.empty() || parts.back() == ".." || parts.back() == path.root_path() ||
      parts.back() == path.root_directory() || parts.back() == path.root_name()) {
    return std::nullopt;
  }
  parts.pop_back();
  fs::path parent;
  for (const fs::path& part : parts) parent /= part;
  return parent;
}

// A folder in which only its owner may rename what a user made: one of the user's own,
// or a shared temporary folder (root's, with the sticky bit, as /tmp and /var/tmp).
bool keeps_users_folders(const platform::FolderStep& folder, std::uint32_t user) {
  return folder.owner == user ||
         (folder.owner == 0 && (folder.permissions & fs::perms::sticky_bit) != fs::perms::none);
}

bool in_invoking_users_work_folder(const fs::path& source) {
  auto user = platform::invoking_user();
  if (!user) return false;
  auto steps = platform::folders_on_the_way(source);
  const auto* folders = std::get_if<std::vector<platform::FolderStep>>(&steps);
  if (!folders) return false;
  auto work = std::find_if(folders->begin() + 1, folders->end(), [&](const platform::FolderStep& folder) {
    return is_work_folder_name(folder.name);
  });
  if (work == folders->end() || !keeps_users_folders(*std::prev(work), *user)) return false;
  return std::all_of(work, folders->end(), [&](const platform::FolderStep& folder) { return folder.owner == *user; });
}

bool copy_allowed(const Job::Copy& copy, const fs::path& vst3) {
  if (!in_invoking_users_work_folder(copy.source)) return false;
  auto maker = canonical_form(maker_folder());
  if (!maker || !strictly_inside(maker, vst3)) return false;
  auto parent = parent_of_named(copy.target);
  if (!parent) return false;
  auto target_folder = canonical_form(*parent);
  return target_folder && *target_folder == *maker;
}

}  // namespace

bool lies_inside(const fs::path& path, const fs::path& folder) {
  auto [folder_end, path_end] = std::mismatch(folder.begin(), folder.end(), path.begin(), path.end());
  return folder_end == folder.end();
}

bool job_paths_allowed(const Job& job) {
  auto vst3 = canonical_form(vst3_root());
  if (!vst3) return false;
  bool removals_inside = std::all_of(job.remove.begin(), job.remove.end(), [&](const fs::path& path) {
    return strictly_inside(canonical_form(path), *vst3);
  });
  return removals_inside && (!job.copy || copy_allowed(*job.copy, *vst3));
}

}  // namespace tavi
