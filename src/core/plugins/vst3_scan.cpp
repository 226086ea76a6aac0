/*
 * Walks the VST3 folder for installed bundles and sums them up by product. The walk reads the
 * module information inside a bundle for its name and version, and the name gives the bundle id.
 * The summary then merges several copies of one product into one entry. Folders that cannot be
 * read are passed over without an error, so a result may be incomplete.
 */
#include "plugins/vst3_scan.h"

#include "folder_job/staging_folder.h"
#include "folders.h"
#include "plugins/bundle_identity.h"
#include "plugins/module_info.h"
#include "plugins/version_order.h"
#include "regular_file.h"
#include "utf8.h"

#include <optional>

namespace tavi {
namespace fs = std::filesystem;
namespace {

// The root is level 0 and folders at level 3 are still listed, so root/a/b/c/x.vst3 is found and a
// bundle one folder deeper is not.
constexpr std::uint32_t deepest_searched_level = 3;

// Nothing when the module information is missing, cannot be read or is not accepted by
// read_module_info; such a bundle does not count as installed.
std::optional<InstalledBundle> read_bundle(const fs::path& bundle) {
  auto text = platform::read_regular_file(bundle / "Contents" / "Resources" / "moduleinfo.json",
                                          max_module_info_bytes);
  if (!text) return std::nullopt;
  auto module = read_module_info(*text);
  if (!module) return std::nullopt;
  return InstalledBundle{bundle, bundle_id_for(module->name), std::move(module->version)};
}

}  // namespace

fs::path vst3_root() { return platform::machine_vst3_folder(); }

fs::path maker_folder() { return vst3_root() / "Tavilab"; }

bool has_vst3_extension(std::string_view name) {
  std::size_t dot = name.rfind('.');
  // A name that begins with its only dot, such as ".vst3", has no extension.
  if (dot == std::string_view::npos || dot == 0 || name == "..") return false;
  std::string_view extension = name.substr(dot + 1);
  if (extension.size() != 4) return false;
  for (std::size_t i = 0; i < 4; ++i) {
    char c = extension[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != "vst3"[i]) return false;
  }
  return true;
}

void scan_vst3_bundles(const fs::path& folder, std::uint32_t depth, std::vector<InstalledBundle>& out) {
  std::error_code error;
  fs::directory_iterator entries(folder, error);
  // An error ends the walk of this folder only; what was found before it stays in out.
  for (auto end = fs::directory_iterator(); !error && entries != end; entries.increment(error)) {
    const fs::path path = folder / entries->path().filename();
    const std::string name = path.filename().string();
    std::error_code status_error;
    if (is_staging_folder_name(name) || !fs::is_directory(path, status_error)) continue;
    // A bundle is never searched for further bundles inside, even when its own information cannot
    // be read.
    if (has_vst3_extension(name)) {
      if (auto bundle = read_bundle(path)) out.push_back(std::move(*bundle));
    } else if (depth < deepest_searched_level) {
      scan_vst3_bundles(path, depth + 1, out);
    }
  }
}

std::vector<InstalledBundle> installed_bundles() {
  std::vector<InstalledBundle> bundles;
  scan_vst3_bundles(vst3_root(), 0, bundles);
  return bundles;
}

InstalledMap installed_versions(const std::vector<InstalledBundle>& bundles) {
  InstalledMap installed;
  for (const InstalledBundle& bundle : bundles) {
    // The first copy sets the path, and later copies can only lower the version: 1.2.0 in one
    // folder and then 1.1.0 in another give the first path with version 1.1.0.
    auto [entry, inserted] = installed.try_emplace(bundle.bundle_id);
    nlohmann::json& info = entry->second;
    if (inserted) {
      info = {{"formats", {{"vst3", path_text(bundle.path)}}}, {"version", bundle.version}};
      continue;
    }
    const nlohmann::json& known = info["version"];
    std::string known_version = known.is_string() ? known.get<std::string>() : "0";
    if (compare_versions(bundle.version, known_version) < 0) info["version"] = bundle.version;
  }
  return installed;
}

InstalledMap scan_installed_versions() { return installed_versions(installed_bundles()); }

}  // namespace tavi
