/*
 * Runs programs through the elevated runner and the installer start, using a helper that writes
 * down its arguments and exits with a given code. What the helper recorded shows whether the
 * quoting survived the trip through a Windows command line.
 */
#include "elevation.h"

#include "folders.h"
#include "test_support.h"

#include <gtest/gtest.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

// Every Wine process has an administrator's token, so "runas" starts at once; only the
// start, the arguments and the exit code can be tested here, not a prompt.
fs::path recorder() {
  // The helper has to be in the same folder as the test program.
  return std::get<fs::path>(current_exe_path()).parent_path() / "record_arguments.exe";
}

TEST(ElevatedRun, PassesEachArgumentWholeAndGivesTheExitCode) {
  testing::TempFolder folder;
  const fs::path record = folder / "args";
  // These are the hard cases for quoting: spaces, quotes, backslashes before a quote or at the
  // end, an empty argument and text outside ASCII.
  const std::vector<std::string> args = {
      "--elevated",    "eyJyZW1vdmUiOltdfQ", "two words", "say \"hi\"",
      "C:\\ends in\\", "back\\\\\"slash",    "",          "ünï ’"};
  // The helper uses up the first two arguments itself, so only those after them appear in the
  // record.
  std::vector<std::string> command = {record.string(), "7"};
  command.insert(command.end(), args.begin(), args.end());

  auto code = system_elevated_runner().run_and_wait(recorder(), command);
  ASSERT_TRUE(std::holds_alternative<int>(code)) << std::get<OsError>(code).text;
  EXPECT_EQ(std::get<int>(code), 7);
  std::string expected;
  for (const std::string& arg : args) expected += arg + "\n";
  EXPECT_EQ(testing::read_file(record), expected);
}

TEST(ElevatedRun, AProgramThatCannotStartIsAFailure) {
  testing::TempFolder folder;
  auto code = system_elevated_runner().run_and_wait(folder / "missing.exe", {});
  EXPECT_TRUE(std::holds_alternative<OsError>(code));
}

TEST(ElevatedRun, StartsTheInstallerWithItsParameters) {
  testing::TempFolder folder;
  const fs::path record = folder / "args";
  // The parameters are one ready command line, and the record path goes in unquoted, so the
  // temporary folder's path must have no spaces.
  testing::expect_done(start_installer_elevated(recorder(), record.string() + " 0 /P /UPDATE /R"));
  // Starting the installer gives no exit code to wait on, so the test waits for the record to
  // appear.
  ASSERT_TRUE(testing::wait_for_file(record));
  EXPECT_EQ(testing::read_file(record), "/P\n/UPDATE\n/R\n");
  EXPECT_TRUE(std::holds_alternative<OsError>(
      start_installer_elevated(folder / "missing.exe", "/P /UPDATE /R")));
}

}  // namespace
}  // namespace tavi::platform
