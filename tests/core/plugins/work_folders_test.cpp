/*
 * Checks which folder names count as the hub's own temporary work, and that cleaning a temp folder
 * removes just those. Names are checked first as plain text, then real folders are laid out on
 * disk, listed with left_work_folders and deleted with remove_left_work_folders. Decoys with
 * near-miss names, links and foreign owners must survive.
 */
#include "plugin_fixture.h"
#include "plugins/work_folders.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tavi {
namespace {

using namespace tavi::testing;

// The accepted names are "tavi-hub-" plus exactly 16 lower-case hex digits, or the exact word
// "update". The refused ones miss by one step each: 15 or 17 digits, upper case, a "g", a trailing
// space, a prefix before the name.
TEST(WorkFolders, NamesOfInstallsAndTheUpdate) {
  for (const char* name : {"tavi-hub-0123456789abcdef", "tavi-hub-0000000000000000", "tavi-hub-update"}) {
    EXPECT_TRUE(is_work_folder_name(name)) << name;
  }
  for (const char* name : {"tavi-hub-0123456789abcde", "tavi-hub-0123456789abcdef0", "tavi-hub-0123456789ABCDEF",
                           "tavi-hub-0123456789abcdeg", "tavi-hub-", "tavi-hub-update2", "tavi-hub-Update",
                           "xtavi-hub-0123456789abcdef", "tavi-hub-0123456789abcde ", "TAVI-HUB-0123456789abcdef"}) {
    EXPECT_FALSE(is_work_folder_name(name)) << name;
  }
}

TEST(WorkFolders, RemovesTheLeftFoldersOnlyAndNeverFollowsLinks) {
  TempFolder temp, elsewhere;
  write_file(elsewhere.path() / "kept.txt", "mine");
  const fs::path left = temp.path() / "tavi-hub-0123456789abcdef";
  write_file(left / "vst3.zip", "zip");
  // A link inside a folder that is to go: the link must vanish with it while kept.txt behind it
  // stays.
  fs::create_directory_symlink(elsewhere.path(), left / "vst3");
  write_file(temp.path() / "tavi-hub-update" / "Tavilab-Hub-1.2.0-setup.exe", "exe");
  const std::vector<std::string> kept_folders = {"tavi-hub-0123456789abcde", "tavi-hub-0123456789abcdef0",
                                                 "tavi-hub-0123456789ABCDEF", "tavi-hub-update2", "other"};
  for (const std::string& name : kept_folders) write_file(temp.path() / name / "x", "x");
  // A matching name is not enough. This plain file and the link below both fit the pattern, yet
  // the count stays at 2.
  write_file(temp.path() / "tavi-hub-fedcba9876543210", "a file");
  fs::create_directory_symlink(elsewhere.path(), temp.path() / "tavi-hub-1111111111111111");

  EXPECT_EQ(left_work_folders(temp.path()).size(), 2u);
  remove_left_work_folders(temp.path());
  EXPECT_FALSE(fs::exists(left));
  EXPECT_FALSE(fs::exists(temp.path() / "tavi-hub-update"));
  for (const std::string& name : kept_folders) EXPECT_TRUE(fs::exists(temp.path() / name / "x")) << name;
  EXPECT_TRUE(fs::is_regular_file(temp.path() / "tavi-hub-fedcba9876543210"));
  EXPECT_TRUE(fs::is_symlink(temp.path() / "tavi-hub-1111111111111111"));
  EXPECT_EQ(read_file(elsewhere.path() / "kept.txt"), "mine");
  // A temp folder that does not exist must be passed over without an exception.
  remove_left_work_folders(temp.path() / "missing");
}

TEST(WorkFolders, AnotherUsersFolderStays) {
  if (::geteuid() != 0) GTEST_SKIP() << "only root can give a folder to another user";
  TempFolder temp;
  const fs::path theirs = temp.path() / "tavi-hub-0123456789abcdef";
  write_file(theirs / "vst3.zip", "zip");
  // Changes the owner of the folder alone, not of the zip in it, so the folder's own owner
  // decides.
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_TRUE(left_work_folders(temp.path()).empty());
  remove_left_work_folders(temp.path());
  EXPECT_TRUE(fs::exists(theirs / "vst3.zip"));
}

}  // namespace
}  // namespace tavi
