#include "desktop_integration.h"

#include "base/identity.h"
#include "desktop_entry_linux.h"
#include "glib_linux.h"
#include "icon_group.h"
#include "packed_icon.h"
#include "text_file_linux.h"
#include "xdg_dirs_linux.h"

#include <gio/gdesktopappinfo.h>
#include <unistd.h>

#include <cerrno>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

constexpr char link_mime_type[] = "x-scheme-handler/tavihub";

const std::string desktop_id = std::string(identity::identifier) + ".desktop";
const std::string icon_name(identity::identifier);

OsResult<fs::path> autostart_entry() {
  auto config = xdg_config_home();
  if (auto* error = std::get_if<OsError>(&config)) return *error;
  return std::get<fs::path>(config) / "autostart" / desktop_id;
}

// The program's own icon group, each picture at its size in the user's hicolor icon theme.
OsStatus install_icons() {
  auto data = xdg_data_home();
  if (auto* error = std::get_if<OsError>(&data)) return *error;
  const fs::path theme = std::get<fs::path>(data) / "icons" / "hicolor";
  for (const IconImage& image : png_images_of_icon_group(packed_icon_group())) {
    const std::string size = std::to_string(image.size);
    const fs::path file = theme / (size + "x" + size) / "apps" / (icon_name + ".png");
    OsStatus written = write_file_atomically(
        file, {reinterpret_cast<const char*>(image.png.data()), image.png.size()});
    if (std::holds_alternative<OsError>(written)) return written;
  }
  return Done{};
}

// GIO starts afresh from a mimeapps.list it cannot read: such a file is left as it is.
OsStatus check_mimeapps_readable_or_missing() {
  const fs::path mimeapps = fs::path(g_get_user_config_dir()) / "mimeapps.list";
  GKeyFilePtr file(g_key_file_new());
  GError* error = nullptr;
  const bool loaded =
      g_key_file_load_from_file(file.get(), mimeapps.c_str(), G_KEY_FILE_NONE, &error);
  GErrorPtr failure(error);
  if (!loaded && !g_error_matches(error, G_FILE_ERROR, G_FILE_ERROR_NOENT)) {
    return glib_error(*failure);
  }
  return Done{};
}

// The application entry as the link scheme's default handler in the user's mimeapps.list,
// set by GIO the way the desktop's own settings set it.
OsStatus make_default_link_handler(const fs::path& entry) {
  OsStatus readable = check_mimeapps_readable_or_missing();
  if (std::holds_alternative<OsError>(readable)) return readable;
  GObjectPtr<GDesktopAppInfo> info(g_desktop_app_info_new_from_filename(entry.c_str()));
  if (!info) return OsError{ENOEXEC, "GIO finds no program to start in " + entry.string()};
  GError* error = nullptr;
  if (!g_app_info_set_as_default_for_type(G_APP_INFO(info.get()), link_mime_type, &error)) {
    return glib_error(*GErrorPtr(error));
  }
  return Done{};
}

// The link scheme's handler: the application entry, then its place as the default handler.
OsStatus register_link_handler(const std::string& program_path) {
  auto data = xdg_data_home();
  if (auto* error = std::get_if<OsError>(&data)) return *error;
  const fs::path entry = std::get<fs::path>(data) / "applications" / desktop_id;
  OsStatus written = write_file_atomically(
      entry, desktop_entry_text({{"Type", "Application"},
                                 {"Name", std::string(identity::product_name)},
                                 {"Comment", std::string(identity::description)},
                                 {"Icon", icon_name},
                                 {"Exec", exec_argument(program_path) + " %u"},
                                 {"Terminal", "false"},
                                 {"Categories", "AudioVideo;Audio;"},
                                 {"MimeType", std::string(link_mime_type) + ";"}}));
  if (std::holds_alternative<OsError>(written)) return written;
  return make_default_link_handler(entry);
}

}  // namespace

// Icons that cannot be installed leave the link registered; the first failure is the result.
OsStatus register_program(const std::string& program_path) {
  OsStatus icons = install_icons();
  OsStatus linked = register_link_handler(program_path);
  return std::holds_alternative<OsError>(icons) ? icons : linked;
}

// On while the autostart entry exists and is not hidden (the XDG Autostart way of turning it off).
bool open_at_login_enabled() {
  auto entry = autostart_entry();
  if (std::holds_alternative<OsError>(entry)) return false;
  GKeyFilePtr file(g_key_file_new());
  const bool loaded = g_key_file_load_from_file(file.get(), std::get<fs::path>(entry).c_str(),
                                                G_KEY_FILE_NONE, nullptr);
  return loaded && !g_key_file_get_boolean(file.get(), G_KEY_FILE_DESKTOP_GROUP,
                                           G_KEY_FILE_DESKTOP_KEY_HIDDEN, nullptr);
}

OsStatus set_open_at_login(bool enabled, const std::string& program_path) {
  auto entry = autostart_entry();
  if (auto* error = std::get_if<OsError>(&entry)) return *error;
  const fs::path& path = std::get<fs::path>(entry);
  if (enabled) {
    // The entry is written anew, not edited, so a Hidden key set in it disappears and the program
    // path is brought up to date.
    return write_file_atomically(
        path, desktop_entry_text({{"Type", "Application"},
                                  {"Name", std::string(identity::product_name)},
                                  {"Exec", exec_argument(program_path) + " --background"},
                                  {"Terminal", "false"}}));
  }
  // A file or folder that is not there already means "off", so switching off twice succeeds.
  if (::unlink(path.c_str()) != 0 && errno != ENOENT && errno != ENOTDIR) return last_os_error();
  return Done{};
}

}  // namespace tavi::platform
