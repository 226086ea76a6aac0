#include "os_error.h"

#include "wide_text_windows.h"

#include <windows.h>

#include <cerrno>

namespace tavi::platform {

// FormatMessageW's text for the code, trailing white space removed.
OsError os_error(int code) {
  wchar_t* buffer = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::wstring message = length ? std::wstring(buffer, length) : L"Unknown error";
  LocalFree(buffer);
  // When the message is nothing but white space the search gives npos, and npos + 1 wraps to 0, so
  // the whole text is erased.
  message.erase(message.find_last_not_of(L" \t\r\n") + 1);
  return {code, to_utf8(message) + " (os error " + std::to_string(code) + ")"};
}

OsError last_os_error() { return os_error(static_cast<int>(GetLastError())); }

bool is_permission_denied(const std::error_code& error) {
  if (error.category() == std::system_category()) {
    return error.value() == ERROR_ACCESS_DENIED || error.value() == WSAEACCES;
  }
  return error.category() == std::generic_category() && error.value() == EACCES;
}

}  // namespace tavi::platform
