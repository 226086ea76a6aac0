/*
 * Checks unpacking with real zip files written into temporary folders, some altered afterwards so
 * that an entry declares a false size. Names, links, declared sizes and the number of files and
 * folders are all judged before the first write, so those refusals leave nothing behind. A size
 * that turns out to be false can only be noticed while unpacking, and stops it there. The last
 * tests cover the path check by itself and files that cannot be opened as an archive.
 */
#include "archive/archive.h"

#include "archive/unpack_budget.h"
#include "plugin_fixture.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavi {
namespace {

using namespace tavi::testing;

TEST(Archive, UnpacksFoldersFilesAndModes) {
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  // "Contents" and the folders below it have no entries of their own, so they must be made on the
  // way to their files.
  write_zip(zip, {{"Plug.vst3/", "", S_IFDIR | 0755},
                  {"Plug.vst3/Contents/Resources/moduleinfo.json", "{}"},
                  {"Plug.vst3/Contents/x86_64-linux/Plug.so", "elf", S_IFREG | 0755},
                  {"./readme.txt", "hello"}});
  ASSERT_TRUE(extract_archive(zip, target));
  EXPECT_EQ(read_file(target / "Plug.vst3" / "Contents" / "Resources" / "moduleinfo.json"), "{}");
  EXPECT_EQ(read_file(target / "readme.txt"), "hello");
  auto perms = fs::status(target / "Plug.vst3" / "Contents" / "x86_64-linux" / "Plug.so").permissions();
  // The mode stored in the archive has to survive, or an unpacked program file could not be run.
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
}

TEST(Archive, UnpacksNamesAsBsdtarWritesThem) {
  // bsdtar, and Windows' tar.exe, pack a folder's contents as "./" and names below it.
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  write_zip(zip, {{"./", "", S_IFDIR | 0755},
                  {"./Plug.vst3/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/Resources/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/Resources/moduleinfo.json", "{}", S_IFREG | 0644}});
  ASSERT_TRUE(extract_archive(zip, target));
  EXPECT_EQ(read_file(target / "Plug.vst3" / "Contents" / "Resources" / "moduleinfo.json"), "{}");
  // The "./" entry stands for the target itself, so the plug-in's folder must be the only thing in
  // it.
  EXPECT_EQ(std::vector(fs::directory_iterator(target), fs::directory_iterator()),
            std::vector{fs::directory_entry(target / "Plug.vst3")});
}

TEST(Archive, RefusesEntriesLeadingOutsideAndLinks) {
  TempFolder temp;
  struct Case {
    const char* what;
    ZipEntry entry;
    std::string message;
  } cases[] = {
      {"parent folder", {"../evil.txt", "x"}, "The archive entry ../evil.txt leads outside its folder"},
      {"parent deeper", {"Plug.vst3/../../evil.txt", "x"}, "The archive entry Plug.vst3/../../evil.txt leads outside its folder"},
      {"absolute", {"/tmp/evil.txt", "x"}, "The archive entry /tmp/evil.txt leads outside its folder"},
      {"backslashes", {"..\\evil.txt", "x"}, "The archive entry ..\\evil.txt leads outside its folder"},
      {"drive", {"C:evil.txt", "x"}, "The archive entry C:evil.txt leads outside its folder"},
      {"link", {"Plug.vst3/link", "/etc/passwd", S_IFLNK | 0777}, "The archive entry Plug.vst3/link is a link"},
      {"a file in the folder's own place", {".", "x"}, "The archive entry . leads outside its folder"},
      {"a file in the folder's own place, ./.", {"./.", "x"}, "The archive entry ./. leads outside its folder"},
  };
  for (const auto& [what, entry, message] : cases) {
    // The target lies two levels down, so both names that climb with ".." would land in "box",
    // still inside the temporary folder, where the checks below look.
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "box" / "vst3";
    // A good entry comes first: if entries were judged one by one while unpacking, a.txt would
    // already be written and the target would exist.
    write_zip(zip, {{"Plug.vst3/a.txt", "a"}, entry});
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << what;
    EXPECT_EQ(status.error().message(), message) << what;
    EXPECT_FALSE(fs::exists(temp.path() / "box" / "evil.txt")) << what;
    EXPECT_FALSE(fs::exists(temp.path() / "evil.txt")) << what;
    EXPECT_FALSE(fs::is_symlink(target / "Plug.vst3" / "link")) << what;
    EXPECT_FALSE(fs::exists(target)) << what;  // refused before anything is written
  }
}

TEST(Archive, AnEntryLargerThanItSaysStopsTheUnpacking) {
  TempFolder temp;
  const std::string zeros(1 << 20, '\0');
  // Both methods are tried because stored bytes are copied while deflated ones are expanded, and
  // the limit has to hold for each.
  for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / ("vst3-" + std::to_string(method));
    write_zip(zip, {{"Plug.vst3/small.txt", "small"}, {"Plug.vst3/zeros.bin", zeros, 0, method}});
    // The entry holds 1 MiB but now claims 10 bytes, so the declared total passes the check made
    // before writing.
    declare_entry_size(zip, "Plug.vst3/zeros.bin", 10);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << method;
    EXPECT_EQ(status.error().message(), "The archive entry Plug.vst3/zeros.bin is larger than the archive says") << method;
    std::error_code no_file;
    // No more than the declared ten bytes may have reached the disk when the unpacking stops.
    EXPECT_LE(fs::file_size(target / "Plug.vst3" / "zeros.bin", no_file), 10u) << method;
  }
}

TEST(Archive, DeclaredSizesBeyondTheLimitAreRefusedBeforeWriting) {
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  write_zip(zip, {{"Plug.vst3/a.txt", "a"}, {"Plug.vst3/b.bin", "b"}, {"Plug.vst3/c.bin", "c"}});
  // The three sizes add up to 1 + 3221225472 + 1073741823 = 4294967296, exactly 2 to the power of
  // 32. A sum kept in 32 bits would wrap to 0 and pass.
  declare_entry_size(zip, "Plug.vst3/b.bin", 0xC0000000u);
  declare_entry_size(zip, "Plug.vst3/c.bin", 0x3FFFFFFFu);
  Status status = extract_archive(zip, target);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), "The archive would unpack to 4.1 GB, more than the Hub’s limit of 2 GB");
  EXPECT_FALSE(fs::exists(target / "Plug.vst3"));
}

std::vector<ZipEntry> numbered_entries(std::size_t count, const std::string& prefix, const std::string& suffix) {
  std::vector<ZipEntry> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back({prefix + std::to_string(i) + suffix, ""});
  return entries;
}

TEST(Archive, FoldersAndEmptyFilesCountAgainstTheBoundsBeforeWriting) {
  const std::string too_many = "The archive would unpack to more files and folders than the Hub’s limit of 65536";
  std::string hundred_deep;
  // With the number in front, each name is 100 folders deep. 700 such entries are far below the
  // limit, but they need 70000 folders, so parents that are only implied have to be counted too.
  for (int level = 0; level < 99; ++level) hundred_deep += "/d";
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
    // Set only where the declared size of big.bin is to be changed. That size stays 4096 bytes
    // below the limit, so the case is refused only if files and folders cost something beyond
    // their contents.
    std::optional<std::uint32_t> big_file_size;
    std::string message;
  } cases[] = {
      {"folder entries", numbered_entries(65537, "Plug.vst3/", "/"), std::nullopt, too_many},
      {"empty files", numbered_entries(65537, "Plug.vst3/", ""), std::nullopt, too_many},
      {"folders a hundred deep", numbered_entries(700, "", hundred_deep + "/"), std::nullopt, too_many},
      {"folders beside a file that fills the limit",
       {{"Plug.vst3/", ""}, {"Plug.vst3/Contents/", ""}, {"Plug.vst3/Contents/big.bin", "big"}},
       static_cast<std::uint32_t>(unpack_limit - 4096),
       "The archive would unpack to 2.1 GB, more than the Hub’s limit of 2 GB"},
  };
  for (const auto& [what, entries, big_file_size, message] : cases) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_zip(zip, entries);
    if (big_file_size) declare_entry_size(zip, "Plug.vst3/Contents/big.bin", *big_file_size);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << what;
    EXPECT_EQ(status.error().message(), message) << what;
    // An empty target folder is allowed here; what matters is that nothing was put into it.
    EXPECT_TRUE(!fs::exists(target) || fs::is_empty(target)) << what;
  }
}

TEST(Archive, EnclosedNames) {
  EXPECT_EQ(enclosed_entry_path("a/b/c.txt"), fs::path("a/b/c.txt"));
  // A backslash separates folders on every platform, so a name cannot mean one path on Windows and
  // another elsewhere.
  EXPECT_EQ(enclosed_entry_path("a\\b"), fs::path("a/b"));
  EXPECT_EQ(enclosed_entry_path("a/./b/"), fs::path("a/b"));
  // Dots are special only when they make up a whole part of the name.
  EXPECT_EQ(enclosed_entry_path("a..b/c.."), fs::path("a..b/c.."));
  EXPECT_EQ(enclosed_entry_path("./Plug.vst3/./a"), fs::path("Plug.vst3/a"));
  for (const char* itself : {"./", ".", "./.", ".\\"}) {
    // An empty path means the target folder itself, which differs from no path at all, the sign of
    // a refused name.
    EXPECT_EQ(enclosed_entry_path(itself), fs::path()) << itself;
  }
  // "a/../b" would end up inside the folder and is refused all the same: any ".." part is enough.
  // A leading "./" does not hide a drive or a root that follows it.
  for (const char* refused : {"", "/", "a/../b", "\\a", "D:\\x", "./../x", "./C:x", ".//C:\\x", "./\\a/.."}) {
    EXPECT_EQ(enclosed_entry_path(refused), std::nullopt) << refused;
  }
  // The length is given because a plain literal would end at the zero byte and be read as "a".
  EXPECT_EQ(enclosed_entry_path(std::string_view("a\0b", 3)), std::nullopt);
}

TEST(Archive, NotAnArchiveIsTheReadersFailure) {
  TempFolder temp;
  write_file(temp.path() / "vst3.zip", "this is not a zip archive");
  Status status = extract_archive(temp.path() / "vst3.zip", temp.path() / "vst3");
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), "Not a zip archive");
  // A missing file keeps the system's own message and is not reported as a bad archive.
  Status missing = extract_archive(temp.path() / "none.zip", temp.path() / "vst3");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");
}

}  // namespace
}  // namespace tavi
