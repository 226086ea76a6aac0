#pragma once

#include <windows.h>

#include <memory>

namespace tavi::platform {

struct HandleClose {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A handle closed at the end of its scope (never INVALID_HANDLE_VALUE: release that one).
using UniqueHandle = std::unique_ptr<void, HandleClose>;

}  // namespace tavi::platform
