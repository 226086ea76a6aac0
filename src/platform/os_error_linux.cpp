#include "os_error.h"

#include <cerrno>
#include <system_error>

namespace tavi::platform {

OsError os_error(int code) {
  return {code, std::system_category().message(code) + " (os error " + std::to_string(code) + ")"};
}

OsError last_os_error() { return os_error(errno); }

bool is_permission_denied(const std::error_code& error) {
  return error == std::errc::permission_denied || error == std::errc::operation_not_permitted;
}

}  // namespace tavi::platform
