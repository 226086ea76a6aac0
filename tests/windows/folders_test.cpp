/*
 * Checks the folder, path and error text functions against the real system, its file system and
 * its environment. Tests that need files work in a temporary folder, and the VST3 test sets its
 * variables anew for each case. The functions that can fail return either a value or an OsError,
 * and the failure cases look for the latter.
 */
#include "folders.h"

#include "scoped_variable.h"
#include "test_support.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;

TEST(Folders, KnownFoldersOfTheUser) {
  const fs::path roaming = testing::value_of(roaming_app_data());
  EXPECT_EQ(roaming.filename(), "Roaming");
  EXPECT_TRUE(fs::is_directory(roaming));

  const fs::path temp = temporary_folder();
  EXPECT_TRUE(fs::is_directory(temp));
  // A path that ends in a separator has an empty filename, so this asks for a path without the
  // closing backslash that GetTempPathW gives.
  EXPECT_FALSE(temp.filename().empty()) << temp;

  // The name of this test program itself; renaming the program means changing it here.
  EXPECT_EQ(testing::value_of(current_exe_path()).filename(), "platform_windows_tests.exe");
}

TEST(Folders, OwnFoldersAreFoldersOfTheUserAndNoLinks) {
  const fs::path temp = temporary_folder() / L"tavi-own-folder-test";
  // The name is fixed, so a run that was cut short may have left the folder behind.
  fs::remove_all(temp);
  fs::create_directories(temp / L"folder");
  { std::ofstream(temp / L"file") << "x"; }
  EXPECT_TRUE(is_own_folder(temp / L"folder"));
  EXPECT_FALSE(is_own_folder(temp / L"file"));
  EXPECT_FALSE(is_own_folder(temp / L"missing"));
  // A folder link (a reparse point) is never the user's own folder, whatever it names.
  if (CreateSymbolicLinkW((temp / L"link").c_str(), (temp / L"folder").c_str(), SYMBOLIC_LINK_FLAG_DIRECTORY)) {
    // Making a link can need a privilege the user lacks; the check is then left out and the test
    // still passes.
    EXPECT_FALSE(is_own_folder(temp / L"link"));
  }
  fs::remove_all(temp);
}

TEST(Folders, PathTextReplacesWhatIsNotUtf16) {
  EXPECT_EQ(path_text(L"C:\\Tavilab H\u00fcb\\hub.exe"), "C:\\Tavilab Hüb\\hub.exe");
  // A high surrogate with no partner has no UTF-8 form; it becomes U+FFFD, the bytes EF BF BD, and
  // the text around it stays.
  EXPECT_EQ(path_text(std::wstring(L"C:\\") + wchar_t(0xD800) + L"\\hub.exe"),
            "C:\\\xef\xbf\xbd\\hub.exe");
}

// CommonProgramW6432 wins over CommonProgramFiles, and a closing backslash is not doubled. A value
// that is not valid UTF-16 is passed over like an unset one, and with neither variable the fixed
// path is the answer.
TEST(Folders, MachineVst3FolderTakesTheFirstUsableVariable) {
  struct Case {
    std::optional<std::wstring> w6432, common;
    std::wstring expected;
  };
  for (const Case& c :
       {Case{L"D:\\Common64", L"E:\\Common", L"D:\\Common64\\VST3"},
        Case{L"D:\\Common64\\", L"E:\\Common", L"D:\\Common64\\VST3"},
        Case{std::nullopt, L"E:\\Common", L"E:\\Common\\VST3"},
        Case{std::wstring(1, wchar_t(0xD800)), L"E:\\Common", L"E:\\Common\\VST3"},
        Case{std::nullopt, std::nullopt, L"C:\\Program Files\\Common Files\\VST3"}}) {
    ScopedVariable w6432(L"CommonProgramW6432", c.w6432);
    ScopedVariable common(L"CommonProgramFiles", c.common);
    EXPECT_EQ(machine_vst3_folder().wstring(), c.expected);
  }
}

TEST(Folders, CanonicalPathIsTheFinalPath) {
  testing::TempFolder folder;
  fs::create_directories(folder / "Plug-ins" / "Inner");
  const fs::path canonical = testing::value_of(canonical_path(folder / "Plug-ins"));
  EXPECT_TRUE(canonical.wstring().starts_with(L"\\\\?\\")) << canonical;
  EXPECT_EQ(canonical.filename(), "Plug-ins");
  // The detour through Inner and back must give the same path as the direct way.
  EXPECT_EQ(testing::value_of(canonical_path(folder / "Plug-ins" / "Inner" / "..")), canonical);

  auto missing = canonical_path(folder / "missing");
  ASSERT_TRUE(std::holds_alternative<OsError>(missing));
  // Only the last part of the path is missing; a missing parent would give ERROR_PATH_NOT_FOUND
  // instead.
  EXPECT_EQ(std::get<OsError>(missing).code, ERROR_FILE_NOT_FOUND);
}

TEST(Folders, CopyFileReplacesTheTarget) {
  testing::TempFolder folder;
  testing::write_file(folder / "from", "new");
  // Longer than the new content on purpose: a copy that did not cut the file would leave "new and
  // longer".
  testing::write_file(folder / "to", "old and longer");
  // Qualified because the fs::path arguments would otherwise bring in std::filesystem::copy_file
  // too.
  testing::expect_done(platform::copy_file(folder / "from", folder / "to"));
  EXPECT_EQ(testing::read_file(folder / "to"), "new");
  EXPECT_TRUE(
      std::holds_alternative<OsError>(platform::copy_file(folder / "missing", folder / "to")));
}

// FormatMessageW's text without its line end; Wine words its messages a little
// differently from Windows.
TEST(OsErrorText, IsTheSystemsMessageAndNumber) {
  struct Case {
    int code;
    std::set<std::string> texts;
  };
  for (const Case& c : {Case{ERROR_ACCESS_DENIED,
                             {"Access is denied. (os error 5)", "Access denied. (os error 5)"}},
                        Case{ERROR_FILE_NOT_FOUND,
                             {"The system cannot find the file specified. (os error 2)",
                              "File not found. (os error 2)"}}}) {
    EXPECT_EQ(c.texts.count(os_error(c.code).text), 1u) << os_error(c.code).text;
  }
}

}  // namespace
}  // namespace tavi::platform
