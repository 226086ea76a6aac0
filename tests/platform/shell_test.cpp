#include "shell.h"

#include "posix_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

TEST(ShellOpen, HandsTheTargetToXdgOpenAsOneArgumentWithoutAShell) {
  TempFolder record;
  testing::FakePrograms fakes;
  fakes.add("xdg-open", testing::record_arguments(record / "args"));
  // The space, &, $( ) and ; would split or run in a shell; the file "ran" appears only if the
  // touch is executed.
  const std::string target =
      "https://tavilab.com/a b?x=1&y=$(touch " + (record / "ran").string() + ");z";
  ASSERT_TRUE(std::holds_alternative<Done>(shell_open(target)));
  ASSERT_TRUE(testing::wait_for_file(record / "args"));
  // The fake prints each argument on its own line, so a single line proves a single argument.
  EXPECT_EQ(testing::read_file(record / "args"), target + "\n");
  EXPECT_FALSE(fs::exists(record / "ran"));
}

TEST(ShellOpen, ReportsAMissingOpener) {
  testing::ScopedVariable path("PATH", "/nonexistent");
  auto status = shell_open("https://tavilab.com");
  auto* error = std::get_if<OsError>(&status);
  ASSERT_NE(error, nullptr);
  EXPECT_EQ(error->text, "No such file or directory (os error 2)");
}

// The Trash of this run's XDG_DATA_HOME (set by the test main before GLib read it).
TEST(MoveToTrash, MovesAFolderIntoTheFreedesktopTrash) {
  const fs::path data = g_get_user_data_dir();
  const fs::path bundle = data / "work" / "Echo.vst3";
  testing::write_file(bundle / "Contents" / "moduleinfo.json", "{}");

  ASSERT_TRUE(std::holds_alternative<Done>(move_to_trash(bundle)));
  EXPECT_FALSE(fs::exists(bundle));
  EXPECT_EQ(testing::read_file(data / "Trash/files/Echo.vst3/Contents/moduleinfo.json"), "{}");
  // The info file stores the path percent-encoded, so this search relies on a path without
  // characters that need escaping.
  const std::string info = testing::read_file(data / "Trash/info/Echo.vst3.trashinfo");
  EXPECT_NE(info.find("Path=" + bundle.string()), std::string::npos) << info;
}

TEST(MoveToTrash, FailsForAPathThatIsNotThere) {
  TempFolder folder;
  auto status = move_to_trash(folder / "missing");
  auto* error = std::get_if<OsError>(&status);
  ASSERT_NE(error, nullptr);
  // The suffix must carry the same number as the code field.
  EXPECT_TRUE(error->text.ends_with(" (os error " + std::to_string(error->code) + ")"))
      << error->text;
}

}  // namespace
}  // namespace tavi::platform
