/*
 * Replaces a file's content by way of a temporary file in the same folder, so a reader of the path
 * finds the old text or the new one, not a half-written mix.
 */
#include "text_file_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

OsStatus write_all(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return last_os_error();
    }
    // A write may take only part of the text: after 4 of 10 bytes, the loop goes on with the other
    // 6.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

}  // namespace

OsStatus write_file_atomically(const fs::path& path, std::string_view text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return os_error(error.value());
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return last_os_error();
  OsStatus status = write_all(fd, text);
  // mkostemp creates the file for its owner alone, so the mode is widened before the rename.
  if (std::holds_alternative<Done>(status) && ::fchmod(fd, 0644) != 0) status = last_os_error();
  // The descriptor is closed even after a failure, but the first error is the one kept.
  if (::close(fd) != 0 && std::holds_alternative<Done>(status)) status = last_os_error();
  if (std::holds_alternative<Done>(status) && ::rename(temporary.c_str(), path.c_str()) != 0) {
    status = last_os_error();
  }
  if (!std::holds_alternative<Done>(status)) ::unlink(temporary.c_str());
  return status;
}

}  // namespace tavi::platform
