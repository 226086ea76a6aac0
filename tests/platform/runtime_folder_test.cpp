/*
 * Checks where the per-user runtime folder lies and which folders are accepted as private. The
 * fallback is named after the real user's number, and a private folder must be a true folder,
 * owned by this user and closed to all others. A missing one is created, but only when its parent
 * exists.
 */
#include "runtime_folder_linux.h"

#include "posix_test_support.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;
using testing::ScopedVariable;
using testing::TempFolder;

// The mode is set in a separate step because the umask would otherwise take bits away from a newly
// created folder.
fs::path folder_with_mode(const fs::path& path, mode_t mode) {
  fs::create_directory(path);
  ::chmod(path.c_str(), mode);
  return path;
}

TEST(RuntimeFolder, IsXdgRuntimeDirElseThePrivateFolderOfTheRealUser) {
  const fs::path fallback = fs::path("/tmp") / ("com.tavilab.hub-" + std::to_string(::getuid()));
  // TMPDIR and USER are set to misleading values to show that neither one changes the fallback
  // path or its name.
  ScopedVariable tmpdir("TMPDIR", "/var/tmp");
  ScopedVariable user("USER", "someone-else");
  struct Case {
    std::optional<std::string> runtime;
    fs::path expected;
  };
  // A relative or empty XDG_RUNTIME_DIR is treated as if it were unset.
  for (const Case& c : {Case{"/run/user/1000", "/run/user/1000"}, Case{"relative/run", fallback},
                        Case{"", fallback}, Case{std::nullopt, fallback}}) {
    ScopedVariable runtime("XDG_RUNTIME_DIR", c.runtime);
    EXPECT_EQ(testing::value_of(user_runtime_folder()), c.expected) << c.runtime.value_or("unset");
  }
  EXPECT_EQ(per_user_name(), fallback.filename());
}

TEST(RuntimeFolder, APrivateFolderIsMadeOrCheckedButNeverTakenOnTrust) {
  TempFolder folder;
  const fs::path own = folder_with_mode(folder / "own", 0700);
  struct Case {
    std::string what;
    fs::path path;
    bool accepted;
  };
  // The link's target would be accepted by itself, so the refusal shows that the link is judged
  // and not what it points to.
  fs::create_directory_symlink(own, folder / "link");
  testing::write_file(folder / "file", "");
  const Case cases[] = {
      {"an own folder of mode 0700", own, true},
      {"a folder the group may enter", folder_with_mode(folder / "group", 0710), false},
      {"a folder others may read", folder_with_mode(folder / "others", 0704), false},
      {"a link to an own private folder", folder / "link", false},
      {"a file", folder / "file", false},
      {"a folder in a missing folder", folder / "missing/inner", false},
  };
  // A single extra bit is enough for a refusal: 0710 lets the group enter, 0704 lets others read.
  for (const Case& c : cases) {
    auto checked = private_folder(c.path);
    EXPECT_EQ(std::holds_alternative<fs::path>(checked), c.accepted) << c.what;
  }
  auto refused = private_folder(folder / "group");
  ASSERT_TRUE(std::holds_alternative<OsError>(refused));
  EXPECT_EQ(std::get<OsError>(refused).text,
            (folder / "group").string() + " is not a folder that only this user can enter");

  const fs::path made = folder / "made";
  EXPECT_EQ(testing::value_of(private_folder(made)), made);
  struct stat info {};
  ASSERT_EQ(::lstat(made.c_str(), &info), 0);
  // The mask drops the file type but keeps the set-ID and sticky bits, so the new folder must have
  // exactly mode 0700. lstat would also reveal a link in its place.
  EXPECT_EQ(info.st_mode & 07777, 0700u);
}

TEST(RuntimeFolder, AFolderOfAnotherUserIsRefused) {
  if (::getuid() != 0) GTEST_SKIP() << "only root can give a folder away";
  TempFolder folder;
  // The mode is the accepted 0700, so after the chown only the owner can be the reason for the
  // refusal.
  const fs::path theirs = folder_with_mode(folder / "theirs", 0700);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  EXPECT_TRUE(std::holds_alternative<OsError>(private_folder(theirs)));
}

}  // namespace
}  // namespace tavi::platform
