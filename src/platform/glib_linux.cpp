/*
 * Copies GLib's message into the result, so the GError stays the caller's to free.
 */
#include "glib_linux.h"

#include <string>

namespace tavi::platform {

OsError glib_error(const GError& error) {
  return {error.code,
          std::string(error.message) + " (os error " + std::to_string(error.code) + ")"};
}

}  // namespace tavi::platform
