#pragma once

#include <string>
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

// A value or the system's failure.
template <class T>
using OsResult = std::variant<T, OsError>;

struct Done {};
using OsStatus = OsResult<Done>;

}  // namespace tavi::platform
