#pragma once

#include "folder_job/folder_job.h"

#include <filesystem>

namespace tavi {

// Whether path lies inside folder: its components begin with all of the folder's.
bool lies_inside(const std::filesystem::path& path, const std::filesystem::path& folder);

// What an elevated copy may touch, by canonical paths: removals strictly inside the
// VST3 folder; a copy to a name directly in the maker's folder (itself strictly inside
// the VST3 folder) from the invoking user's temporary folder, however that user's
// session names it: a work folder of the hub (work_folders.h) of that user, made in a
// folder of that user or in a shared sticky temporary folder, reached without a link and
// holding only that user's folders down to the source. Paths that do not exist fail.
bool job_paths_allowed(const Job& job);

}  // namespace tavi
