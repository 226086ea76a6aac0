#pragma once

#include <objbase.h>

namespace tavi::platform {

// COM for the calling thread while shell calls run (the shell may hand work to
// extensions); left alone when the thread already runs COM in another mode.
class ComScope {
 public:
  ComScope()
      : initialised_(
            SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE))) {
  }
  ~ComScope() {
    if (initialised_) CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;

 private:
  bool initialised_;
};

}  // namespace tavi::platform
