#pragma once

#include "os_error.h"

#include <filesystem>
#include <string_view>

namespace tavi::platform {

// Creates the file's folder, writes the text beside it and renames it into place.
OsStatus write_file_atomically(const std::filesystem::path& path, std::string_view text);

}  // namespace tavi::platform
