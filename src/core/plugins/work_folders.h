#pragma once

#include <filesystem>
#include <string_view>
#include <vector>

namespace tavi {

// The hub's work folders in the temporary folder: an install's "tavi-hub-" and 16
// lower-case hexadecimal digits, and the hub update's one fixed folder.
inline constexpr std::string_view work_folder_prefix = "tavi-hub-";
inline constexpr std::string_view update_folder_name = "tavi-hub-update";

bool is_work_folder_name(std::string_view name);

// The temporary folder joined with "tavi-hub-" and 16 random lower-case hexadecimal digits.
std::filesystem::path new_work_folder_path();

// The folders in temp_folder with a work folder's name that belong to this user; links
// and files are never among them. Call it only in the copy of the hub that runs: for
// it, they are what killed copies left behind.
std::vector<std::filesystem::path> left_work_folders(const std::filesystem::path& temp_folder);

// Removes what left_work_folders finds; a folder that cannot be removed stays.
void remove_left_work_folders(const std::filesystem::path& temp_folder);

}  // namespace tavi
