/*
 * Checks how the folder functions turn environment variables into paths, with fallbacks for values
 * that are unset or unusable, and how paths are shown as text and resolved. Each variable is set
 * for one scope only, so no case sees the value of another.
 */
#include "folders.h"

#include "posix_test_support.h"

#include <gtest/gtest.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;

TEST(Folders, RoamingAppDataFollowsXdgConfigHome) {
  struct Case {
    std::optional<std::string> config;
    fs::path expected;
  };
  ScopedVariable home("HOME", "/home/ada");
  // A relative XDG_CONFIG_HOME counts as unset, so the second case falls back to .config under
  // HOME, just like the third.
  for (const Case& c : {Case{"/cfg/here", "/cfg/here"}, Case{"relative/cfg", "/home/ada/.config"},
                        Case{std::nullopt, "/home/ada/.config"}}) {
    ScopedVariable config("XDG_CONFIG_HOME", c.config);
    EXPECT_EQ(testing::value_of(roaming_app_data()), c.expected);
  }
}

TEST(Folders, MachineVst3FolderTakesTheFirstUsableVariable) {
  struct Case {
    std::optional<std::string> w6432, common;
    fs::path expected;
  };
  // CommonProgramW6432 wins over CommonProgramFiles. In the third case its value is not valid
  // UTF-8, so the next variable is used; with neither set, the fixed folder remains.
  for (const Case& c : {Case{"/opt/common64", "/opt/common", "/opt/common64/VST3"},
                        Case{std::nullopt, "/opt/common", "/opt/common/VST3"},
                        Case{"/opt/\xff", "/opt/common", "/opt/common/VST3"},
                        Case{std::nullopt, std::nullopt, "/usr/local/lib/vst3"}}) {
    ScopedVariable w6432("CommonProgramW6432", c.w6432);
    ScopedVariable common("CommonProgramFiles", c.common);
    EXPECT_EQ(machine_vst3_folder(), c.expected);
  }
}

TEST(Folders, TemporaryFolderFollowsTmpdir) {
  TempFolder folder;
  ScopedVariable tmpdir("TMPDIR", folder.path().string());
  EXPECT_EQ(temporary_folder(), folder.path());
}

TEST(Folders, PathTextReplacesWhatIsNotUtf8) {
  // The literal is split because a hex escape takes every hex digit that follows: \xbc and the b
  // of "Hüb" would be read as one number.
  EXPECT_EQ(path_text("/opt/Tavilab H\xc3\xbc"
                      "b/hub"),
            "/opt/Tavilab Hüb/hub");
  // The lone \xff gives one replacement character, and the cut-off sequence \xe2\x82 gives one for
  // both of its bytes.
  EXPECT_EQ(path_text("/opt/\xff\xe2\x82/hub"), "/opt/\xef\xbf\xbd\xef\xbf\xbd/hub");
}

TEST(Folders, CurrentExePathIsThisTestProgram) {
  EXPECT_EQ(testing::value_of(current_exe_path()).filename(), "platform_tests");
}

TEST(Folders, CanonicalPathResolvesLinksAndFailsWhenMissing) {
  TempFolder folder;
  fs::create_directories(folder / "real/inner");
  fs::create_directory_symlink(folder / "real", folder / "link");
  // The link leads to real, and going into inner and back out ends there too. The temporary folder
  // may itself lie behind a link, so the expected path is made canonical as well.
  EXPECT_EQ(testing::value_of(canonical_path(folder / "link/./inner/..")),
            fs::canonical(folder.path()) / "real");

  auto missing = canonical_path(folder / "missing");
  ASSERT_TRUE(std::holds_alternative<OsError>(missing));
  EXPECT_EQ(std::get<OsError>(missing).text, "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace tavi::platform
