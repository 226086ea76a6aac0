#include "shell.h"

#include "com_scope_windows.h"
#include "wide_text_windows.h"

#include <windows.h>
#include <shellapi.h>

namespace tavi::platform {

OsStatus shell_open(const std::string& target) {
  ComScope com;
  const std::wstring file = to_wide(target);
  const auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteW(nullptr, L"open", file.c_str(), nullptr, nullptr, SW_SHOWNORMAL));
  if (result <= 32) return last_os_error();
  return Done{};
}

// SHFileOperationW takes '*' and '?' as wildcards; no real file name holds them, so a
// path with them is refused rather than let it name more than one item.
OsStatus move_to_trash(const std::filesystem::path& path) {
  std::error_code error;
  const std::wstring full = std::filesystem::absolute(path, error).wstring();
  if (error) return os_error(error.value());
  if (full.find_first_of(L"*?") != std::wstring::npos) return os_error(ERROR_INVALID_NAME);
  const std::wstring from = full + L'\0';  // a list of names, ended by an empty one

  ComScope com;
  SHFILEOPSTRUCTW operation{};
  operation.wFunc = FO_DELETE;
  operation.pFrom = from.c_str();
  operation.fFlags = FOF_ALLOWUNDO | FOF_NOCONFIRMATION | FOF_NOERRORUI | FOF_SILENT;
  const int result = SHFileOperationW(&operation);
  if (result != 0) return os_error(result);
  if (operation.fAnyOperationsAborted) return os_error(ERROR_CANCELLED);
  return Done{};
}

}  // namespace tavi::platform
