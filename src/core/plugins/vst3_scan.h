#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavi {

// The machine-wide VST3 folder, and the maker's folder "Tavilab" inside it.
std::filesystem::path vst3_root();
std::filesystem::path maker_folder();

// One of the maker's bundles found in the VST3 folder.
struct InstalledBundle {
  std::filesystem::path path;  // as the walk reached it
  std::string bundle_id;
  std::string version;
};

// Whether a folder name has the extension "vst3", ASCII letters in any case.
bool has_vst3_extension(std::string_view name);

// Appends the maker's bundles below the folder; sub-folders are entered down to depth 3,
// staging folders of a placement never.
void scan_vst3_bundles(const std::filesystem::path& folder, std::uint32_t depth,
                       std::vector<InstalledBundle>& out);
std::vector<InstalledBundle> installed_bundles();

// bundle_id → {"formats": {"vst3": path}, "version"}: the lowest version of each product,
// with the path of its first copy met.
using InstalledMap = std::map<std::string, nlohmann::json>;
InstalledMap installed_versions(const std::vector<InstalledBundle>& bundles);
InstalledMap scan_installed_versions();

}  // namespace tavi
