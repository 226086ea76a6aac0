/*
 * Wraps registry calls, which return their error code directly instead of setting the last error,
 * so that code goes straight to os_error and GetLastError is not consulted.
 */
#include "registry_windows.h"

namespace tavi::platform {

OsStatus registry_status(LSTATUS status) {
  if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
  return Done{};
}

OsResult<RegistryKey> create_key(HKEY parent, const wchar_t* subkey) {
  HKEY key = nullptr;
  const LSTATUS status = RegCreateKeyExW(parent, subkey, 0, nullptr, REG_OPTION_NON_VOLATILE,
                                         KEY_ALL_ACCESS, nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) return os_error(static_cast<int>(status));
  return RegistryKey(key);
}

OsStatus set_string(HKEY key, const wchar_t* name, const std::wstring& data) {
  // The size of a REG_SZ value is in bytes and includes the terminator: "abc" gives (3 + 1) * 2 =
  // 8.
  const DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
  return registry_status(
      RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(data.c_str()), bytes));
}

}  // namespace tavi::platform
