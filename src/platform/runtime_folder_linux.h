#pragma once

#include "os_error.h"

#include <filesystem>
#include <string>

namespace tavi::platform {

// "com.tavilab.hub-" and the real user id: the name of this user's own instance files.
std::string per_user_name();

// The user's runtime folder: $XDG_RUNTIME_DIR when it is an absolute path, else the
// private folder /tmp/com.tavilab.hub-<uid>. Neither TMPDIR nor USER plays a part.
OsResult<std::filesystem::path> user_runtime_folder();

// Makes the folder with mode 0700 when it is missing, and gives it only when it is a
// folder (not a link) of the real user that nobody else may enter.
OsResult<std::filesystem::path> private_folder(const std::filesystem::path& folder);

}  // namespace tavi::platform
