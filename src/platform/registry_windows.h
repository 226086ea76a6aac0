#pragma once

#include "os_error.h"

#include <windows.h>

#include <memory>
#include <string>
#include <type_traits>

namespace tavi::platform {

struct RegistryKeyClose {
  void operator()(HKEY key) const { RegCloseKey(key); }
};
using RegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyClose>;

// The result code of a registry call as a status.
OsStatus registry_status(LSTATUS status);
// Creates or opens a subkey with all access, not volatile.
OsResult<RegistryKey> create_key(HKEY parent, const wchar_t* subkey);
// Writes a REG_SZ value (the empty name is the key's default value).
OsStatus set_string(HKEY key, const wchar_t* name, const std::wstring& data);

}  // namespace tavi::platform
