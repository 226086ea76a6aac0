#include "os_error.h"

#include <gtest/gtest.h>

#include <cerrno>

namespace tavi::platform {
namespace {

// EACCES and EPERM ask for elevation, in the system's codes and the C++ library's alike.
TEST(PermissionDenied, Codes) {
  struct Case {
    std::error_code error;
    bool denied;
  } cases[] = {
      {{EACCES, std::system_category()}, true},  {{EPERM, std::system_category()}, true},
      {{EACCES, std::generic_category()}, true}, {{EPERM, std::generic_category()}, true},
      {{ENOENT, std::system_category()}, false}, {{EROFS, std::system_category()}, false},
      {{ELOOP, std::system_category()}, false},  {{}, false},
  };
  for (const auto& [error, denied] : cases) {
    EXPECT_EQ(is_permission_denied(error), denied) << error.category().name() << " " << error.value();
  }
}

}  // namespace
}  // namespace tavi::platform
