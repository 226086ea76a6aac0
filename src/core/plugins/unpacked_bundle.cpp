/*
 * Finds the bundle in an unpacked archive by looking at two levels only. It works on plain
 * listings, and the order in which the system lists a folder decides between several bundles.
 */
#include "plugins/unpacked_bundle.h"

#include "plugins/vst3_scan.h"

#include <vector>

namespace tavi {
namespace fs = std::filesystem;
namespace {

// The paths of a folder's entries in listing order; nothing when it cannot be listed.
std::optional<std::vector<fs::path>> list_folder(const fs::path& folder) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  if (error) return std::nullopt;
  std::vector<fs::path> paths;
  for (auto end = fs::directory_iterator(); entries != end; entries.increment(error)) {
    // A listing that breaks off keeps the paths read so far; only a folder that cannot be opened
    // gives nothing.
    if (error) break;
    paths.push_back(entries->path());
  }
  return paths;
}

bool is_folder(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

bool is_bundle(const fs::path& path) { return is_folder(path) && has_vst3_extension(path.filename().string()); }

}  // namespace

std::optional<fs::path> find_unpacked_bundle(const fs::path& folder) {
  auto entries = list_folder(folder);
  if (!entries) return std::nullopt;
  // The top level is searched completely first, so a bundle there wins even when a folder holding
  // another one is listed before it.
  for (const fs::path& entry : *entries) {
    if (is_bundle(entry)) return entry;
  }
  for (const fs::path& entry : *entries) {
    if (!is_folder(entry) || entry.filename().string().starts_with("__MACOSX")) continue;
    auto inner = list_folder(entry);
    if (!inner) return std::nullopt;
    for (const fs::path& candidate : *inner) {
      if (is_bundle(candidate)) return candidate;
    }
  }
  return std::nullopt;
}

}  // namespace tavi
