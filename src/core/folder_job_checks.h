#pragma once

#include "folder_job.h"

#include <filesystem>

namespace tavi {

// Whether path lies inside folder: its components begin with all of the folder's.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// What an elevated copy may touch, by canonical paths: removals strictly inside the
// VST3 folder; a copy from inside the temporary folder to a name directly in the
// maker's folder (itself strictly inside the VST3 folder). Paths that do not exist fail.
bool job_paths_allowed(const Job& job);

}  // namespace tavi
