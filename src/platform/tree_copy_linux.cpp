#include "tree_copy.h"

#include "folder_walk_linux.h"
#include "invoking_user.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

namespace tavi::platform {
namespace {

constexpr int read_flags = O_RDONLY | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK | O_CLOEXEC;
constexpr int folder_flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// The owner's bits, and reading and searching for group and others.
mode_t placed_mode(mode_t source) {
  return source & (S_IRWXU | S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH);
}

// Copies by read and write, from where the kernel's copy left off.
OsStatus read_and_write(int source, int target) {
  constexpr std::size_t buffer_size = std::size_t(1) << 20;
  const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(buffer_size);
  for (;;) {
    const ssize_t got = ::read(source, buffer.get(), buffer_size);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return last_os_error();
    if (got == 0) return Done{};
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = ::write(target, buffer.get() + written, static_cast<std::size_t>(got - written));
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) return last_os_error();
      written += put;
    }
  }
}

// Whether the kernel's copy is not offered between these files, so read and write serve.
bool kernel_copy_unavailable(int error) {
  return error == ENOSYS || error == EXDEV || error == EINVAL || error == EOPNOTSUPP;
}

// The whole file, in the kernel where it can (no bytes through this process), with the
// target's room taken first where the file system can. Where the kernel's copy ends
// short of the size it saw, read and write go on to the file's real end: some file
// systems answer that copy with nothing.
OsStatus copy_bytes(int source, int target, off_t size) {
  if (size > 0 && ::fallocate(target, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno == ENOSPC) return last_os_error();
  for (off_t done = 0;;) {
    const ssize_t copied = ::copy_file_range(source, nullptr, target, nullptr, std::size_t(1) << 30, 0);
    if (copied > 0) {
      done += copied;
      continue;
    }
    if (copied == 0) return done < size ? read_and_write(source, target) : OsStatus(Done{});
    if (errno == EINTR) continue;
    if (kernel_copy_unavailable(errno)) return read_and_write(source, target);
    return last_os_error();
  }
}

struct DirClose {
  void operator()(DIR* dir) const { ::closedir(dir); }
};

class TreeCopy {
 public:
  explicit TreeCopy(uid_t owner) : owner_(owner) {}

  // Copies what the source folder holds into the target folder, then gives the target
  // the source's mode.
  OsStatus copy_folder(UniqueFd source, const struct stat& facts, UniqueFd target) {
    UniqueFd listing_fd(::dup(source.get()));
    if (listing_fd.get() < 0) return last_os_error();
    std::unique_ptr<DIR, DirClose> listing(::fdopendir(listing_fd.get()));
    if (!listing) return last_os_error();
    listing_fd.release();
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(listing.get());
      if (!entry) {
        if (errno != 0) return last_os_error();
        break;
      }
      const std::string name = entry->d_name;
      if (name == "." || name == "..") continue;
      OsStatus copied = copy_entry(source.get(), name, target.get());
      if (std::holds_alternative<OsError>(copied)) return copied;
    }
    if (::fchmod(target.get(), placed_mode(facts.st_mode)) != 0) return last_os_error();
    return Done{};
  }

  // The source entry's facts once it is open: it must be of the kind and owner expected.
  OsResult<struct stat> opened_facts(int fd, mode_t kind) const {
    struct stat facts {};
    if (::fstat(fd, &facts) != 0) return last_os_error();
    if ((facts.st_mode & S_IFMT) != kind || facts.st_uid != owner_) return os_error(ENOTSUP);
    return facts;
  }

 private:
  OsStatus copy_entry(int source_folder, const std::string& name, int target_folder) {
    struct stat seen {};
    if (::fstatat(source_folder, name.c_str(), &seen, AT_SYMLINK_NOFOLLOW) != 0) return last_os_error();
    if (S_ISLNK(seen.st_mode)) return os_error(ELOOP);
    if (S_ISDIR(seen.st_mode)) return copy_inner_folder(source_folder, name, target_folder);
    if (S_ISREG(seen.st_mode)) return copy_file(source_folder, name, target_folder);
    return os_error(ENOTSUP);  // a device, FIFO or socket is never opened
  }

  OsStatus copy_inner_folder(int source_folder, const std::string& name, int target_folder) {
    UniqueFd source(::openat(source_folder, name.c_str(), folder_flags));
    if (source.get() < 0) return last_os_error();
    auto facts = opened_facts(source.get(), S_IFDIR);
    if (auto* error = std::get_if<OsError>(&facts)) return *error;
    if (::mkdirat(target_folder, name.c_str(), S_IRWXU) != 0 && errno != EEXIST) return last_os_error();
    UniqueFd target(::openat(target_folder, name.c_str(), folder_flags));
    if (target.get() < 0) return last_os_error();
    return copy_folder(std::move(source), std::get<struct stat>(facts), std::move(target));
  }

  OsStatus copy_file(int source_folder, const std::string& name, int target_folder) {
    UniqueFd source(::openat(source_folder, name.c_str(), read_flags));
    if (source.get() < 0) return last_os_error();
    auto facts = opened_facts(source.get(), S_IFREG);
    if (auto* error = std::get_if<OsError>(&facts)) return *error;
    UniqueFd target(::openat(target_folder, name.c_str(),
                             O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR));
    if (target.get() < 0) return last_os_error();
    const struct stat& source_facts = std::get<struct stat>(facts);
    if (OsStatus copied = copy_bytes(source.get(), target.get(), source_facts.st_size);
        std::holds_alternative<OsError>(copied)) {
      return copied;
    }
    if (::fchmod(target.get(), placed_mode(source_facts.st_mode)) != 0) return last_os_error();
    return Done{};
  }

  uid_t owner_;
};

}  // namespace

OsStatus copy_tree(const std::filesystem::path& source, const std::filesystem::path& target) {
  auto owner = invoking_user();
  if (!owner) return os_error(ENOTSUP);
  std::error_code error;
  std::filesystem::create_directories(target, error);
  if (error) return os_error(error.value());

  auto walked = open_folder_without_links(source);
  if (auto* failure = std::get_if<OsError>(&walked)) return *failure;
  UniqueFd source_folder(::openat(std::get<UniqueFd>(walked).get(), ".", folder_flags));
  if (source_folder.get() < 0) return last_os_error();
  TreeCopy copy(*owner);
  auto facts = copy.opened_facts(source_folder.get(), S_IFDIR);
  if (auto* failure = std::get_if<OsError>(&facts)) return *failure;
  UniqueFd target_folder(::open(target.c_str(), folder_flags));
  if (target_folder.get() < 0) return last_os_error();
  return copy.copy_folder(std::move(source_folder), std::get<struct stat>(facts), std::move(target_folder));
}

// A file system that cannot refuse to replace (EINVAL) gets a plain rename.
OsStatus move_within_volume(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return Done{};
  if (errno != EINVAL || ::rename(from.c_str(), to.c_str()) != 0) return last_os_error();
  return Done{};
}

}  // namespace tavi::platform
