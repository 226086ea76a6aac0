/*
 * Decides whether a job's paths lie where an elevated run may change things. Paths are resolved to
 * canonical form and then compared component by component with the permitted folders, themselves
 * made canonical. A path that cannot be resolved counts as refused, and one refusal refuses the
 * whole job.
 */
#include "folder_job_checks.h"

#include "folders.h"
#include "vst3_scan.h"

#include <algorithm>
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

// The folder itself does not count, so a job cannot remove the whole root it is confined to.
bool strictly_inside(const std::optional<fs::path>& path, const fs::path& folder) {
  return path && lies_inside(*path, folder) && *path != folder;
}

// The folder holding the path's last normal name; nothing when the path ends otherwise
// (in "..", at a root, or empty). Trailing separators and "." are passed over.
std::optional<fs::path> parent_of_named(const fs::path& path) {
  // A trailing separator shows up as an empty last component: "a/b/" splits into "a", "b" and "".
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

bool copy_allowed(const Job::Copy& copy, const fs::path& vst3) {
  auto temporary = canonical_form(platform::temporary_folder());
  auto source = canonical_form(copy.source);
  if (!temporary || !source || !lies_inside(*source, *temporary)) return false;
  auto maker = canonical_form(maker_folder());
  if (!maker || !strictly_inside(maker, vst3)) return false;
  // The target may not exist yet and then has no canonical form, so the folder that will hold it
  // is resolved instead.
  auto parent = parent_of_named(copy.target);
  if (!parent) return false;
  auto target_folder = canonical_form(*parent);
  // Equality, not containment: a target deeper down in the maker's folder is refused.
  return target_folder && *target_folder == *maker;
}

}  // namespace

// Whole components are compared, so "/a/bc" is not inside "/a/b" although the text begins alike. A
// folder lies inside itself.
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
