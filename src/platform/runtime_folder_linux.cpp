#include "runtime_folder_linux.h"

#include "base/identity.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace tavi::platform {

namespace fs = std::filesystem;

std::string per_user_name() {
  return std::string(identity::identifier) + "-" + std::to_string(::getuid());
}

OsResult<fs::path> user_runtime_folder() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && runtime[0] == '/') return fs::path(runtime);
  return private_folder(fs::path("/tmp") / per_user_name());
}

OsResult<fs::path> private_folder(const fs::path& folder) {
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return last_os_error();
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0) return last_os_error();
  if (!S_ISDIR(info.st_mode) || info.st_uid != ::getuid() || (info.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
    return OsError{EPERM, folder.string() + " is not a folder that only this user can enter"};
  }
  return folder;
}

}  // namespace tavi::platform
