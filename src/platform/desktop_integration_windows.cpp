#include "desktop_integration.h"

#include "base/identity.h"
#include "registry_windows.h"
#include "wide_text_windows.h"

namespace tavi::platform {
namespace {

constexpr const wchar_t* hub_key = L"Software\\Tavilab\\Hub";
constexpr const wchar_t* link_scheme_key = L"Software\\Classes\\tavihub";
constexpr const wchar_t* run_key = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

const std::wstring run_value_name = to_wide(identity::product_name);

// Keeps the first failure of several independent steps.
void keep_first_failure(OsStatus& first, OsStatus status) {
  // A later failure is dropped once one is held, so the order of the calls decides which one is
  // reported.
  if (std::holds_alternative<Done>(first)) first = std::move(status);
}

OsStatus write_value(HKEY parent, const wchar_t* subkey, const wchar_t* name,
                     const std::wstring& data) {
  auto key = create_key(parent, subkey);
  if (auto* error = std::get_if<OsError>(&key)) return *error;
  return set_string(std::get<RegistryKey>(key).get(), name, data);
}

// These codes mean there is nothing left to delete, so switching off what is already off counts as
// done.
bool is_not_found(LSTATUS status) {
  switch (status) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
      return true;
    default:
      return false;
  }
}

}  // namespace

// Each value is written on its own, so one refused key leaves the others written;
// the first failure is the result.
OsStatus register_program(const std::string& program_path) {
  const std::wstring path = to_wide(program_path);
  OsStatus result = write_value(HKEY_CURRENT_USER, hub_key, L"Path", path);

  auto scheme = create_key(HKEY_CURRENT_USER, link_scheme_key);
  if (auto* error = std::get_if<OsError>(&scheme)) {
    keep_first_failure(result, *error);
    // The remaining values all live under the scheme key, so without it there is nothing more to
    // try. A failure from writing the hub path still takes precedence.
    return result;
  }
  // Borrowed from scheme, which has to stay alive until the last write through this handle.
  HKEY scheme_key = std::get<RegistryKey>(scheme).get();
  keep_first_failure(result,
                     set_string(scheme_key, L"", L"URL:" + to_wide(identity::product_name)));
  // Windows recognises a link scheme by the presence of this value; its data may be empty.
  keep_first_failure(result, set_string(scheme_key, L"URL Protocol", L""));
  // The quotes keep a path with spaces in one piece, as in "C:\My Apps\hub.exe" "%1", where the
  // shell puts the link in place of %1.
  keep_first_failure(
      result, write_value(scheme_key, L"shell\\open\\command", L"", L"\"" + path + L"\" \"%1\""));
  keep_first_failure(result, write_value(scheme_key, L"DefaultIcon", L"", L"\"" + path + L"\",0"));
  return result;
}

bool open_at_login_enabled() {
  HKEY opened = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, run_key, 0, KEY_READ, &opened) != ERROR_SUCCESS)
    return false;
  RegistryKey key(opened);
  DWORD type = 0;
  // With no data buffer, the call only tells whether the value exists and what type it has.
  if (RegQueryValueExW(key.get(), run_value_name.c_str(), nullptr, &type, nullptr, nullptr) !=
      ERROR_SUCCESS) {
    return false;
  }
  // Only text types count as on; a value of another type, such as REG_DWORD, reads as off.
  return type == REG_SZ || type == REG_EXPAND_SZ || type == REG_MULTI_SZ;
}

OsStatus set_open_at_login(bool enabled, const std::string& program_path) {
  auto key = create_key(HKEY_CURRENT_USER, run_key);
  if (auto* error = std::get_if<OsError>(&key)) return *error;
  HKEY run = std::get<RegistryKey>(key).get();
  if (enabled) {
    return set_string(run, run_value_name.c_str(),
                      L"\"" + to_wide(program_path) + L"\" --background");
  }
  const LSTATUS status = RegDeleteValueW(run, run_value_name.c_str());
  return is_not_found(status) ? OsStatus(Done{}) : registry_status(status);
}

}  // namespace tavi::platform
