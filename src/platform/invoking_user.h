#pragma once

#include "os_error.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tavi::platform {

// The user the process acts for: the one pkexec names in PKEXEC_UID, else the real user.
// Nothing when PKEXEC_UID holds anything but a user id.
std::optional<std::uint32_t> invoking_user();

// A folder met on the way to a path: its name ("/" for the root), owner and permissions.
struct FolderStep {
  std::string name;
  std::uint32_t owner = 0;
  std::filesystem::perms permissions = std::filesystem::perms::none;
};

// Every folder from the root down to the absolute path, each opened below the one
// before without following a link. Fails at a relative path, a link, anything that is
// not a folder, and at "." or "..".
OsResult<std::vector<FolderStep>> folders_on_the_way(const std::filesystem::path& path);

}  // namespace tavi::platform
