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

// With a copy: copies the source into a staging folder beside the target, and only once
// that copy is whole removes each path in order and puts it in the target's place; on an
// error before that the staging folder goes and nothing else has changed. Staging
// folders that killed runs left beside the target go first. Without a copy: removes each
// path in order. Gives the first error; removals before it stay done.
std::error_code run_folder_job(const Job& job);

}  // namespace tavi
