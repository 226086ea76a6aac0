/*
 * Reads whole text files and replaces them in one step. Writing goes through a temporary file
 * beside the target, which is renamed over it only after every earlier step has succeeded, so a
 * reader sees either the old text or the new.
 */
#include "text_file_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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
    // A write may take only part of the text, so the loop goes on with the rest.
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return Done{};
}

}  // namespace

OsResult<std::string> read_text_file(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  // A missing file reads as empty text; other failures to open are errors.
  if (fd < 0) return errno == ENOENT ? OsResult<std::string>(std::string()) : last_os_error();
  std::string text;
  char buffer[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
    if (got < 0) {
      if (errno == EINTR) continue;
      // The error is taken before close, which may change errno.
      const OsError error = last_os_error();
      ::close(fd);
      return error;
    }
    text.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return text;
}

OsStatus write_file_atomically(const fs::path& path, std::string_view text) {
  std::error_code error;
  fs::create_directories(path.parent_path(), error);
  if (error) return os_error(error.value());
  // The same folder means the same file system, which rename needs; mkostemp fills in the X's in
  // place.
  std::string temporary = path.string() + ".XXXXXX";
  const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
  if (fd < 0) return last_os_error();
  OsStatus status = write_all(fd, text);
  // mkostemp creates the file for its owner alone, so the mode is widened before the rename.
  if (std::holds_alternative<Done>(status) && ::fchmod(fd, 0644) != 0) status = last_os_error();
  if (::close(fd) != 0 && std::holds_alternative<Done>(status)) status = last_os_error();
  if (std::holds_alternative<Done>(status) && ::rename(temporary.c_str(), path.c_str()) != 0) {
    status = last_os_error();
  }
  // After a failure the temporary file is removed, and status still holds the first error.
  if (!std::holds_alternative<Done>(status)) ::unlink(temporary.c_str());
  return status;
}

}  // namespace tavi::platform
