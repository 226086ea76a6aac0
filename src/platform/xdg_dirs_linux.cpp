/*
 * Finds the user's configuration and data folders from the environment, falling back to fixed
 * subfolders of the home folder. The home folder comes from HOME or, when that is unset or empty,
 * from the user database, whose error is passed on to the caller.
 */
#include "xdg_dirs_linux.h"

#include <pwd.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace tavi::platform {
namespace {

OsResult<std::filesystem::path> home_folder() {
  if (const char* home = std::getenv("HOME"); home && *home) return std::filesystem::path(home);
  std::vector<char> buffer(16384);
  passwd entry{};
  passwd* found = nullptr;
  const int error = getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found);
  // A user without an entry gives error 0 and a null result, hence the substitute ENOENT.
  if (!found) return os_error(error ? error : ENOENT);
  return std::filesystem::path(entry.pw_dir);
}

OsResult<std::filesystem::path> base_folder(const char* variable, const char* under_home) {
  if (const char* value = std::getenv(variable)) {
    std::filesystem::path path(value);
    // An empty or relative value falls through to the default.
    if (path.is_absolute()) return path;
  }
  auto home = home_folder();
  if (auto* error = std::get_if<OsError>(&home)) return *error;
  return std::get<std::filesystem::path>(home) / under_home;
}

}  // namespace

OsResult<std::filesystem::path> xdg_config_home() {
  return base_folder("XDG_CONFIG_HOME", ".config");
}

OsResult<std::filesystem::path> xdg_data_home() {
  return base_folder("XDG_DATA_HOME", ".local/share");
}

}  // namespace tavi::platform
