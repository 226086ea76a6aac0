#include "folders.h"

#include "runtime_folder_linux.h"
#include "utf8.h"
#include "xdg_dirs_linux.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <system_error>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

OsError from_error_code(const std::error_code& error) { return os_error(error.value()); }

// A variable's value when it is set and valid UTF-8.
std::optional<std::string> text_variable(const char* name) {
  // A value that is not valid UTF-8 counts as unset, so machine_vst3_folder goes on to its next
  // choice.
  const char* value = std::getenv(name);
  if (!value || !g_utf8_validate(value, -1, nullptr)) return std::nullopt;
  return std::string(value);
}

}  // namespace

OsResult<fs::path> roaming_app_data() { return xdg_config_home(); }

fs::path temporary_folder() {
  std::error_code error;
  fs::path folder = fs::temp_directory_path(error);
  return error ? fs::path("/tmp") : folder;
}

fs::path machine_vst3_folder() {
  auto base = text_variable("CommonProgramW6432");
  if (!base) base = text_variable("CommonProgramFiles");
  if (!base) return "/usr/local/lib/vst3";
  return fs::path(*base) / "VST3";
}

std::string path_text(const fs::path& path) { return utf8_lossy(path.native()); }

OsResult<fs::path> current_exe_path() {
  std::error_code error;
  fs::path path = fs::read_symlink("/proc/self/exe", error);
  if (error) return from_error_code(error);
  return path;
}

OsResult<fs::path> canonical_path(const fs::path& path) {
  std::error_code error;
  fs::path canonical = fs::canonical(path, error);
  if (error) return from_error_code(error);
  return canonical;
}

bool is_own_folder(const fs::path& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::getuid();
}

OsStatus copy_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  // Without overwrite_existing, a target that is already there would be an error.
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, error);
  if (error) return from_error_code(error);
  return Done{};
}

// A lock file in the runtime folder, held open (and locked when free) for the run.
MarkerMutex::MarkerMutex() {
  auto folder = user_runtime_folder();
  if (!std::holds_alternative<fs::path>(folder)) return;
  const int fd = ::open((std::get<fs::path>(folder) / "com.tavilab.hub.lock").c_str(),
                        O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return;
  ::flock(fd, LOCK_EX | LOCK_NB);
  handle_ = reinterpret_cast<void*>(static_cast<std::intptr_t>(fd) + 1);
}

MarkerMutex::~MarkerMutex() {
  // Undoes the plus one; closing the descriptor also releases the lock, and the file itself stays
  // on disk.
  if (handle_) ::close(static_cast<int>(reinterpret_cast<std::intptr_t>(handle_) - 1));
}

}  // namespace tavi::platform
