#pragma once

#include <string>
#include <system_error>
#include <variant>

namespace tavi::platform {

// A failure of the operating system: its error number and its own text,
// "Access is denied. (os error 5)" on Windows, "Permission denied (os error 13)" on Linux
// (where a failure reported by GLib, libsecret or GIO carries GLib's message and code).
struct OsError {
  int code = 0;
  std::string text;
};

// The system's message for an error number, then " (os error N)".
OsError os_error(int code);
// The same for the calling thread's last error (GetLastError / errno).
OsError last_os_error();

// Whether the system refused for lack of rights, the one failure elevation can mend:
// EACCES or EPERM on Linux; ERROR_ACCESS_DENIED (5) or WSAEACCES (10013) on Windows,
// where an error of the C++ library's own (generic) codes counts when it is EACCES.
bool is_permission_denied(const std::error_code& error);

// A value or the system's failure.
template <class T>
using OsResult = std::variant<T, OsError>;

struct Done {};
using OsStatus = OsResult<Done>;

}  // namespace tavi::platform
