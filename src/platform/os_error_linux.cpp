/*
 * Describes errno values through the system category; last_os_error must run before another call
 * overwrites errno.
 */
#include "os_error.h"

#include <cerrno>
#include <system_error>

namespace tavi::platform {

OsError os_error(int code) {
  return {code, std::system_category().message(code) + " (os error " + std::to_string(code) + ")"};
}

OsError last_os_error() { return os_error(errno); }

}  // namespace tavi::platform
