#include "tree_copy.h"

#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace tavi::platform {
namespace {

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

// A link in the source is never read through: the copy ends there with an error.
TEST(TreeCopy, RefusesLinks) {
  testing::TempFolder folder;
  testing::write_file(folder / "secret", "not for the bundle");
  testing::write_file(folder / "from" / "plugin.vst3", "binary");
  // Wine answers success and makes nothing.
  if (!CreateSymbolicLinkW((folder / "from" / "link").c_str(), (folder / "secret").c_str(), 0) ||
      GetFileAttributesW((folder / "from" / "link").c_str()) == INVALID_FILE_ATTRIBUTES) {
    GTEST_SKIP() << "no symbolic links here";
  }
  EXPECT_TRUE(std::holds_alternative<OsError>(copy_tree(folder / "from", folder / "to")));
  EXPECT_EQ(GetFileAttributesW((folder / "to" / "link").c_str()), INVALID_FILE_ATTRIBUTES);
}

// A placement's last step: a whole folder renamed into a free name beside it, never onto
// what is there.
TEST(TreeCopy, MovesAFolderWithinItsVolume) {
  testing::TempFolder folder;
  testing::write_file(folder / "staging" / "Contents" / "plugin.vst3", "new");
  testing::write_file(folder / "taken" / "plugin.vst3", "old");
  EXPECT_TRUE(std::holds_alternative<OsError>(move_within_volume(folder / "staging", folder / "taken")));
  EXPECT_EQ(testing::read_file(folder / "taken" / "plugin.vst3"), "old");
  testing::expect_done(move_within_volume(folder / "staging", folder / "A.vst3"));
  EXPECT_EQ(testing::read_file(folder / "A.vst3" / "Contents" / "plugin.vst3"), "new");
  EXPECT_EQ(GetFileAttributesW((folder / "staging").c_str()), INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(std::holds_alternative<OsError>(move_within_volume(folder / "missing", folder / "B.vst3")));
}

}  // namespace
}  // namespace tavi::platform
