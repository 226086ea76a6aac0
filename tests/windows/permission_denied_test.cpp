/*
 * Checks which errors is_permission_denied takes for a refusal, first with codes built by hand,
 * then with one that Windows itself returns. An error is a number together with its category, so
 * the table covers both the system and the generic one.
 */
#include "os_error.h"

#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace tavi::platform {
namespace {

// Only ERROR_ACCESS_DENIED and WSAEACCES of the system's codes ask for elevation.
TEST(PermissionDenied, SystemCodes) {
  // EACCES is 13 in the generic category, while 13 in the system category is ERROR_INVALID_DATA,
  // so the number alone decides nothing. The last case, an empty error_code, means success and is
  // no refusal.
  struct Case {
    std::error_code error;
    bool denied;
  } cases[] = {
      {{ERROR_ACCESS_DENIED, std::system_category()}, true},
      {{WSAEACCES, std::system_category()}, true},
      {{ERROR_FILE_NOT_FOUND, std::system_category()}, false},
      {{ERROR_SHARING_VIOLATION, std::system_category()}, false},
      {{ERROR_PRIVILEGE_NOT_HELD, std::system_category()}, false},
      {{ERROR_WRITE_PROTECT, std::system_category()}, false},
      {{EACCES, std::generic_category()}, true},
      {{ENOENT, std::generic_category()}, false},
      {{}, false},
  };
  for (const auto& [error, denied] : cases) {
    EXPECT_EQ(is_permission_denied(error), denied) << error.category().name() << " " << error.value();
  }
}

// A refusal the system really gives: deleting a read-only file.
TEST(PermissionDenied, ARealRefusal) {
  testing::TempFolder folder;
  testing::write_file(folder / "kept", "x");
  ASSERT_TRUE(SetFileAttributesW((folder / "kept").c_str(), FILE_ATTRIBUTE_READONLY));
  ASSERT_FALSE(DeleteFileW((folder / "kept").c_str()));
  EXPECT_TRUE(is_permission_denied({static_cast<int>(GetLastError()), std::system_category()}));
  // Takes the attribute off again so that the file can be deleted along with its folder.
  SetFileAttributesW((folder / "kept").c_str(), FILE_ATTRIBUTE_NORMAL);
}

}  // namespace
}  // namespace tavi::platform
