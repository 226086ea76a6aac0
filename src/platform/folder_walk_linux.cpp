#include "folder_walk_linux.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace tavi::platform {

UniqueFd& UniqueFd::operator=(UniqueFd&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = other.release();
  }
  return *this;
}

UniqueFd::~UniqueFd() {
  if (fd_ >= 0) ::close(fd_);
}

int UniqueFd::release() {
  const int fd = fd_;
  fd_ = -1;
  return fd;
}

OsResult<UniqueFd> open_folder_without_links(const std::filesystem::path& path,
                                             const FolderVisit& visit) {
  // O_PATH: a folder on the way needs only to be searchable, as for any path lookup.
  constexpr int folder_flags = O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  const std::string start = path.is_absolute() ? "/" : ".";
  UniqueFd folder(::open(start.c_str(), folder_flags));
  if (folder.get() < 0) return last_os_error();
  struct stat facts {};
  if (::fstat(folder.get(), &facts) != 0) return last_os_error();
  if (visit) visit(start, facts);
  for (const std::filesystem::path& part : path.relative_path()) {
    const std::string name = part.string();
    if (name.empty()) continue;  // a trailing separator
    if (name == "." || name == ".." || name.find('\0') != std::string::npos) return os_error(EINVAL);
    UniqueFd inner(::openat(folder.get(), name.c_str(), folder_flags));
    if (inner.get() < 0) return last_os_error();
    if (::fstat(inner.get(), &facts) != 0) return last_os_error();
    if (visit) visit(name, facts);
    folder = std::move(inner);
  }
  return folder;
}

}  // namespace tavi::platform
