#include "invoking_user.h"

#include "folder_walk_linux.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

namespace tavi::platform {

std::optional<std::uint32_t> invoking_user() {
  const char* named = std::getenv("PKEXEC_UID");
  if (!named) return static_cast<std::uint32_t>(::getuid());
  std::uint32_t user = 0;
  const char* end = named + std::strlen(named);
  auto [stop, error] = std::from_chars(named, end, user);
  if (error != std::errc() || stop != end || stop == named) return std::nullopt;
  return user;
}

OsResult<std::vector<FolderStep>> folders_on_the_way(const std::filesystem::path& path) {
  if (!path.is_absolute()) return os_error(EINVAL);
  std::vector<FolderStep> steps;
  auto opened = open_folder_without_links(path, [&](const std::string& name, const struct stat& facts) {
    steps.push_back({name, facts.st_uid, static_cast<std::filesystem::perms>(facts.st_mode & 07777)});
  });
  if (auto* error = std::get_if<OsError>(&opened)) return *error;
  return steps;
}

}  // namespace tavi::platform
