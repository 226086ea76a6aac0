#include "os_error.h"
#include "tree_copy.h"

#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <cerrno>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

// Only ERROR_ACCESS_DENIED and WSAEACCES of the system's codes ask for elevation.
TEST(PermissionDenied, SystemCodes) {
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
  SetFileAttributesW((folder / "kept").c_str(), FILE_ATTRIBUTE_NORMAL);
}

TEST(TreeCopy, CopiesFoldersAndFiles) {
  testing::TempFolder folder;
  testing::write_file(folder / "from" / "Contents" / "Resources" / "moduleinfo.json", "{}");
  testing::write_file(folder / "from" / "plugin.vst3", "binary");
  testing::write_file(folder / "to" / "plugin.vst3", "old and longer");
  testing::expect_done(copy_tree(folder / "from", folder / "to"));
  EXPECT_EQ(testing::read_file(folder / "to" / "Contents" / "Resources" / "moduleinfo.json"), "{}");
  EXPECT_EQ(testing::read_file(folder / "to" / "plugin.vst3"), "binary");
  EXPECT_TRUE(std::holds_alternative<OsError>(copy_tree(folder / "missing", folder / "to")));
}

}  // namespace
}  // namespace tavi::platform
