/*
 * Checks moving to the Recycle Bin and opening through the shell, by their effect on real files
 * and by the errors they return. Success is proved by finding the file again in the trash, failure
 * by an OsError.
 */
#include "shell.h"

#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

// Wine's Recycle Bin is the freedesktop Trash in $XDG_DATA_HOME, reached here through
// Wine's Z: drive; without that folder Wine deletes for good, which would prove nothing.
std::optional<fs::path> trash_files_folder() {
  wchar_t data_home[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"XDG_DATA_HOME", data_home, MAX_PATH);
  // A length of MAX_PATH or more means that the buffer was too small and holds no usable value.
  if (length == 0 || length >= MAX_PATH) return std::nullopt;
  // For example, /home/x becomes Z:\home\x.
  const fs::path folder = fs::path(L"Z:" + std::wstring(data_home, length)).make_preferred();
  if (!fs::is_directory(folder)) return std::nullopt;
  return folder / "Trash" / "files";
}

TEST(RecycleBin, TakesAFolderWithEverythingInIt) {
  const auto trash = trash_files_folder();
  if (!trash) GTEST_SKIP() << "Wine has a Recycle Bin only with an existing XDG_DATA_HOME folder";
  testing::TempFolder folder;
  const fs::path bundle = folder / "Echo Delay.vst3";
  testing::write_file(bundle / "Contents" / "moduleinfo.json", "{}");

  testing::expect_done(move_to_trash(bundle));
  EXPECT_FALSE(fs::exists(bundle));
  // Finding the content here tells a move to the trash from a plain deletion.
  EXPECT_EQ(testing::read_file(*trash / "Echo Delay.vst3" / "Contents" / "moduleinfo.json"), "{}");
}

TEST(RecycleBin, RefusesWhatItCannotTake) {
  testing::TempFolder folder;
  testing::write_file(folder / "a.vst3" / "file", "x");
  // "*.vst3" would match a.vst3 if the shell expanded it, so it must be refused and the file below
  // left alone.
  for (const fs::path& path : {folder / "missing.vst3", folder / "*.vst3"}) {
    EXPECT_TRUE(std::holds_alternative<OsError>(move_to_trash(path))) << path;
  }
  EXPECT_TRUE(fs::exists(folder / "a.vst3" / "file"));
}

TEST(ShellOpen, ReportsATargetTheShellCannotOpen) {
  testing::TempFolder folder;
  auto status = shell_open((folder / "missing.txt").string());
  ASSERT_TRUE(std::holds_alternative<OsError>(status));
  // Error 2 is ERROR_FILE_NOT_FOUND, so the shell's own reason has to reach the caller.
  EXPECT_TRUE(std::get<OsError>(status).text.ends_with(" (os error 2)"))
      << std::get<OsError>(status).text;
}

}  // namespace
}  // namespace tavi::platform
