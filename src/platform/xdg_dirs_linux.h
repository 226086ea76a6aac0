#pragma once

#include "os_error.h"

#include <filesystem>

namespace tavi::platform {

// The user's base folders of the XDG Base Directory rules: the variable when it
// holds an absolute path, else the default under the home folder.
OsResult<std::filesystem::path> xdg_config_home();
OsResult<std::filesystem::path> xdg_data_home();

}  // namespace tavi::platform
