#pragma once

#include "os_error.h"

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

namespace tavi::platform {

// A file descriptor, closed at the end of its scope.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(other.release()) {}
  UniqueFd& operator=(UniqueFd&& other) noexcept;
  ~UniqueFd();

  int get() const { return fd_; }
  int release();

 private:
  int fd_ = -1;
};

// Called for each folder on the way, from the first one opened ("/" or ".") down.
using FolderVisit = std::function<void(const std::string& name, const struct stat& facts)>;

// Opens the folder at path (O_PATH: reopen "." below it to list it) by opening each folder on its way below the one before,
// never through a link. Fails at a link, at anything that is not a folder, and at a
// "." or "..", or a name holding a NUL byte, after the start.
OsResult<UniqueFd> open_folder_without_links(const std::filesystem::path& path,
                                             const FolderVisit& visit = {});

}  // namespace tavi::platform
