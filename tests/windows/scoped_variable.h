#pragma once

#include <optional>
#include <string>

namespace tavi::platform::testing {

// Sets (or, with nothing, removes) an environment variable for the scope; values
// are UTF-16, so a test can hold what is not valid Unicode.
class ScopedVariable {
 public:
  ScopedVariable(const wchar_t* name, const std::optional<std::wstring>& value);
  ~ScopedVariable();
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
  std::wstring name_;
  std::optional<std::wstring> saved_;
};

}  // namespace tavi::platform::testing
