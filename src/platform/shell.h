#pragma once

#include "os_error.h"

#include <filesystem>
#include <string>

namespace tavi::platform {

// Opens a web address or a folder with the user's default program (no shell involved).
OsStatus shell_open(const std::string& target);

// Moves one file or folder to the Recycle Bin / the freedesktop Trash, without asking.
OsStatus move_to_trash(const std::filesystem::path& path);

}  // namespace tavi::platform
