#pragma once

#include "os_error.h"

#include <filesystem>

namespace tavi::platform {

// Copies the folder tree at source into target (created with its parents), replacing
// files of the same name. Only folders and regular files are copied; a link, or on Linux
// a device, FIFO or socket, or an entry that is not the invoking user's, ends the copy
// with an error and is never read through. On Linux each entry is opened below its
// folder without following a link, and what is placed has no set-user-id, set-group-id
// or sticky bit and no write permission for group or others. Stops at the first error;
// what was copied before it stays.
OsStatus copy_tree(const std::filesystem::path& source, const std::filesystem::path& target);

// Renames a file or folder to a path on the same volume where nothing is; never copies,
// so a move to another volume is an error.
OsStatus move_within_volume(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tavi::platform
