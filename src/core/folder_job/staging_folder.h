#pragma once

#include <filesystem>
#include <string_view>

namespace tavi {

// A placement copies into a staging folder beside its target and renames it into place
// once whole. The name is hidden and no bundle's: a host never takes it for a plug-in.
inline constexpr std::string_view staging_folder_prefix = ".tavi-hub-placing-";

bool is_staging_folder_name(std::string_view name);

// folder joined with the prefix and random digits.
std::filesystem::path new_staging_path(const std::filesystem::path& folder);

// Removes the staging folders in folder that killed runs left; what cannot be removed
// stays.
void remove_left_staging_folders(const std::filesystem::path& folder);

}  // namespace tavi
