/*
 * Hands addresses and folders to xdg-open and deletions to GIO's trash support. Opening reports
 * only whether xdg-open started: its exit code is dropped by the reaping thread.
 */
#include "shell.h"

#include "glib_linux.h"
#include "spawn_linux.h"

#include <gio/gio.h>

namespace tavi::platform {

OsStatus shell_open(const std::string& target) {
  auto pid = spawn_program({"xdg-open", target});
  if (auto* error = std::get_if<OsError>(&pid)) return *error;
  reap_when_done(std::get<pid_t>(pid));
  return Done{};
}

OsStatus move_to_trash(const std::filesystem::path& path) {
  GFile* file = g_file_new_for_path(path.c_str());
  GError* error = nullptr;
  const gboolean moved = g_file_trash(file, nullptr, &error);
  // The error does not depend on the file object, so releasing it here covers both outcomes.
  g_object_unref(file);
  if (!moved) return glib_error(*GErrorPtr(error));
  return Done{};
}

}  // namespace tavi::platform
