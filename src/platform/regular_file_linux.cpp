#include "regular_file.h"

#include "folder_walk_linux.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

namespace tavi::platform {

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  // O_NONBLOCK: a FIFO without a writer opens at once instead of waiting for one.
  UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.get() < 0) return std::nullopt;
  struct stat facts {};
  if (::fstat(file.get(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
  if (static_cast<std::uintmax_t>(facts.st_size) > max_bytes) return std::nullopt;

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(facts.st_size));
  char chunk[16384];
  for (;;) {
    const ssize_t got = ::read(file.get(), chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) return bytes;
    // The file may have grown since fstat.
    if (static_cast<std::size_t>(got) > max_bytes - bytes.size()) return std::nullopt;
    bytes.append(chunk, static_cast<std::size_t>(got));
  }
}

}  // namespace tavi::platform
