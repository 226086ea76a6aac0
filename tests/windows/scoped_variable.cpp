/*
 * Saves an environment variable, changes it for the scope and puts it back, removing it again if
 * it was not set before.
 */
#include "scoped_variable.h"

#include <windows.h>

namespace tavi::platform::testing {
namespace {

std::optional<std::wstring> variable(const std::wstring& name) {
  // Clearing the error first keeps an old one from being taken for a missing variable.
  SetLastError(ERROR_SUCCESS);
  const DWORD size = GetEnvironmentVariableW(name.c_str(), nullptr, 0);
  if (size == 0 && GetLastError() == ERROR_ENVVAR_NOT_FOUND) return std::nullopt;
  std::wstring value(size, L'\0');
  // The first size counts the terminating null, the second does not.
  value.resize(GetEnvironmentVariableW(name.c_str(), value.data(), size));
  return value;
}

}  // namespace

ScopedVariable::ScopedVariable(const wchar_t* name, const std::optional<std::wstring>& value)
    : name_(name), saved_(variable(name)) {
  SetEnvironmentVariableW(name, value ? value->c_str() : nullptr);
}

ScopedVariable::~ScopedVariable() {
  SetEnvironmentVariableW(name_.c_str(), saved_ ? saved_->c_str() : nullptr);
}

}  // namespace tavi::platform::testing
