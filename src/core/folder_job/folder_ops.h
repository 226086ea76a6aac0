#pragma once

#include "folder_job/folder_job.h"

#include <filesystem>
#include <system_error>

namespace tavi {

// Removes a folder with everything in it, or a file; a path that is not there is success.
std::error_code remove_path(const std::filesystem::path& path);

// Copies the tree at source into target (created with its parents): folders and regular
// files only, never read through a link (see platform::copy_tree). Stops at the first
// error; what was copied stays.
std::error_code copy_tree(const std::filesystem::path& source, const std::filesystem::path& target);

// Removes each path in order, then replaces the copy's target with its source.
// Gives the first error; the steps before it stay done.
std::error_code run_folder_job(const Job& job);

}  // namespace tavi
