/*
 * Checks how installed bundles are found and described. installed_bundles walks the VST3 folder
 * for directories with the right extension and reads the moduleinfo.json in each; read_module_info
 * accepts only the maker's modules, bundle_id_for turns a name into an id, and installed_versions
 * folds bundles with the same id into one record with the lowest version. The tests of the walk
 * use real temporary folders, the others call the functions directly, mostly with tables of cases.
 */
#include "file_stand_ins.h"
#include "json_depth.h"
#include "plugin_fixture.h"
#include "plugins/bundle_identity.h"
#include "plugins/module_info.h"
#include "plugins/unpacked_bundle.h"
#include "plugins/version_order.h"
#include "plugins/vst3_scan.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <functional>

namespace tavi {
namespace {

using namespace tavi::testing;

// Sorted because the order in which a directory lists its entries isn't defined. Duplicates stay,
// so a bundle reached by two paths shows twice.
std::vector<std::string> found_ids(const std::vector<InstalledBundle>& bundles) {
  std::vector<std::string> ids;
  for (const auto& bundle : bundles) ids.push_back(bundle.bundle_id);
  std::sort(ids.begin(), ids.end());
  return ids;
}

TEST(Vst3Scan, NoFolderGivesNothing) {
  PluginFolders folders;
  fs::remove_all(folders.vst3());
  EXPECT_TRUE(installed_bundles().empty());
  EXPECT_TRUE(scan_installed_versions().empty());
}

TEST(Vst3Scan, FindsBundlesByDepthAndExtension) {
  PluginFolders folders;
  const fs::path root = folders.vst3();
  write_bundle(root / "Delay.VST3", module_info_json("Delay", "1"));
  write_bundle(root / "Upper.Vst3", module_info_json("Upper", "1"));
  write_file(root / "File.vst3", "a file, not a bundle");
  // Three folders below the root is the deepest place searched: x/y/z/Deep.vst3 is found,
  // x/y/z/w/Deeper.vst3 is not.
  write_bundle(root / "x" / "y" / "z" / "Deep.vst3", module_info_json("Deep", "1"));
  write_bundle(root / "x" / "y" / "z" / "w" / "Deeper.vst3", module_info_json("Deeper", "1"));
  write_bundle(root / "Other.vst3x", module_info_json("Other", "1"));
  // A name that is only .vst3 has no extension, so this is an ordinary folder and the walk goes
  // into it. Outer.vst3 is a bundle, which the walk doesn't enter, so Inner is not found.
  write_bundle(root / ".vst3" / "Hidden.vst3", module_info_json("Hidden", "1"));
  write_bundle(root / "Outer.vst3" / "Inner.vst3", module_info_json("Inner", "1"));
  write_bundle(root / "Outer.vst3", module_info_json("Outer", "1"));
  fs::create_directories(root / "link-target");
  write_bundle(root / "link-target" / "Linked.vst3", module_info_json("Linked", "1"));
  // A link to a bundle counts as a bundle of its own, which is why com.quillonfox.linked is
  // expected twice.
  fs::create_directory_symlink(root / "link-target" / "Linked.vst3", root / "Alias.vst3");

  EXPECT_EQ(found_ids(installed_bundles()),
            (std::vector<std::string>{"com.quillonfox.deep", "com.quillonfox.delay", "com.quillonfox.hidden",
                                      "com.quillonfox.linked", "com.quillonfox.linked",
                                      "com.quillonfox.outer", "com.quillonfox.upper"}));
}

// The text a child process writes, the child running as the user nobody when the test
// runs as root (for whom no folder is unreadable).
std::string as_nobody(const std::function<std::string()>& work) {
  int ends[2];
  if (pipe(ends) != 0) return "(no pipe)";
  const pid_t child = fork();
  if (child == 0) {
    close(ends[0]);
    constexpr uid_t nobody = 65534;
    // Groups go first and the user last: after setuid the process no longer has the right to
    // change its groups.
    if (geteuid() == 0 && (setgroups(0, nullptr) != 0 || setgid(nobody) != 0 || setuid(nobody) != 0)) _exit(2);
    const std::string text = work();
    // _exit ends the child without running the exit handlers and flushing the stdio buffers it
    // copied from the test process. Code 2 tells a failed change of user, 3 an incomplete write.
    _exit(write(ends[1], text.data(), text.size()) == ssize_t(text.size()) ? 0 : 3);
  }
  // The parent's copy of the write end must be closed, or read would never see the end of the
  // pipe. Reading comes before waitpid because a child with more text than the pipe holds would
  // block while the parent waited for it.
  close(ends[1]);
  std::string text;
  char buffer[256];
  for (ssize_t got; (got = read(ends[0], buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  close(ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
  return text;
}

// A folder that cannot be listed, and entries whose attributes cannot be read, are
// passed over; the rest of the walk goes on.
TEST(Vst3Scan, PassesOverWhatCannotBeRead) {
  PluginFolders folders;
  const fs::path root = folders.vst3();
  write_bundle(root / "Locked" / "Hidden.vst3", module_info_json("Hidden", "1"));
  write_bundle(root / "Unsearchable" / "Inner.vst3", module_info_json("Inner", "1"));
  write_bundle(root / "Open" / "Pelmar.vst3", module_info_json("Pelmar", "1"));
  write_bundle(root / "Brintle.vst3", module_info_json("Brintle 35", "1"));
  write_bundle(root / "Unreadable.vst3", module_info_json("Unreadable", "1"));
  // Three ways to be unreadable: Locked can't be listed, Unsearchable with 0444 lists its names
  // but gives no access to the entries behind them, and the last is a bundle whose description
  // can't be opened.
  fs::permissions(root / "Locked", fs::perms::none);
  fs::permissions(root / "Unsearchable", fs::perms(0444));
  fs::permissions(root / "Unreadable.vst3" / "Contents" / "Resources" / "moduleinfo.json", fs::perms::none);
  // The child may run as another user and has to pass through this folder to reach the tree at
  // all.
  fs::permissions(folders.temp().parent_path(), fs::perms(0755));

  std::string found = as_nobody([] {
    std::string ids;
    for (const std::string& id : found_ids(installed_bundles())) ids += id + " ";
    return ids;
  });
  EXPECT_EQ(found, "com.quillonfox.brintle35 com.quillonfox.pelmar ");

  const fs::path unpacked = folders.temp() / "vst3";
  write_bundle(unpacked / "Unsearchable" / "Other.vst3", "{}");
  write_bundle(unpacked / "Plug" / "Plug.vst3", "{}");
  fs::permissions(unpacked / "Unsearchable", fs::perms(0444));
  EXPECT_EQ(as_nobody([&] { return find_unpacked_bundle(unpacked).value_or("nothing").string(); }),
            (unpacked / "Plug" / "Plug.vst3").string());
}

TEST(Vst3Scan, BundlePathIsTheWalkedPath) {
  PluginFolders folders;
  write_bundle(folders.maker() / "Brintle.vst3", module_info_json("Brintle 35", "1.0.2"));
  auto bundles = installed_bundles();
  ASSERT_EQ(bundles.size(), 1u);
  EXPECT_EQ(bundles[0].path, folders.vst3() / "Tavilab" / "Brintle.vst3");
  EXPECT_EQ(bundles[0].bundle_id, "com.quillonfox.brintle35");
  EXPECT_EQ(bundles[0].version, "1.0.2");
}

TEST(Vst3Scan, SkipsUnreadableModuleDescriptions) {
  PluginFolders folders;
  const fs::path root = folders.vst3();
  // Bom starts with a byte order mark, Vendor differs from QUILLON FOX in case, Latin1 has a byte
  // E9 that isn't valid UTF-8 there, and Empty has no description. Each is left out without ending
  // the scan.
  write_bundle(root / "Bom.vst3", "\xEF\xBB\xBF" + module_info_json("Bom", "1"));
  write_bundle(root / "Vendor.vst3", module_info_json("Vendor", "1", "Quillon Fox"));
  write_bundle(root / "Latin1.vst3", "{\"Name\": \"Caf\xE9\", \"Factory Info\": {\"Vendor\": \"QUILLON FOX\"}}");
  fs::create_directories(root / "Empty.vst3");
  write_bundle(root / "Good.vst3", module_info_json("Good", "2"));
  EXPECT_EQ(found_ids(installed_bundles()), std::vector<std::string>{"com.quillonfox.good"});
}

class ModuleInfoStandInTest : public ::testing::TestWithParam<stand_ins::StandIn> {};

// Anything in the description's place but a regular file within the bound is a file that
// cannot be read: the scan skips that bundle at once and finds the others.
TEST_P(ModuleInfoStandInTest, CountsAsAFileThatCannotBeRead) {
  PluginFolders folders;
  const fs::path root = folders.vst3();
  write_bundle(root / "Good.vst3", module_info_json("Good", "2"));
  const fs::path description = write_bundle(root / "Odd.vst3", "") / "Contents" / "Resources" / "moduleinfo.json";
  fs::remove(description);
  // Held in a variable until the scan is over, since an unnamed result would be destroyed at the
  // end of this statement.
  const stand_ins::Held held = GetParam().make(description, module_info_json("Odd", "1"), max_module_info_bytes);

  std::vector<std::string> expected = {"com.quillonfox.good"};
  if (GetParam().read) expected.push_back("com.quillonfox.odd");
  EXPECT_EQ(found_ids(installed_bundles()), expected);
}

INSTANTIATE_TEST_SUITE_P(StandIns, ModuleInfoStandInTest, stand_ins::cases(), stand_ins::name);

TEST(Vst3Scan, InstalledMapKeepsTheLowestVersionAndTheFirstPath) {
  auto bundle = [](const char* path, const char* version) {
    return InstalledBundle{path, "com.quillonfox.pelmar", version};
  };
  // The two fields can come from different bundles: with 2.0.1 at /a and 1.9.0 at /b, the record
  // has the path of /a and the version of /b. An old copy therefore shows even behind a newer one.
  InstalledMap newer_first = installed_versions({bundle("/a/Pelmar.vst3", "2.0.1"), bundle("/b/Pelmar.vst3", "1.9.0")});
  EXPECT_EQ(newer_first.at("com.quillonfox.pelmar").dump(),
            R"({"formats":{"vst3":"/a/Pelmar.vst3"},"version":"1.9.0"})");
  InstalledMap older_first = installed_versions({bundle("/a/Pelmar.vst3", "1.9.0"), bundle("/b/Pelmar.vst3", "2.0.1")});
  EXPECT_EQ(older_first.at("com.quillonfox.pelmar").dump(),
            R"({"formats":{"vst3":"/a/Pelmar.vst3"},"version":"1.9.0"})");
}

TEST(Vst3Scan, InstalledMapShowsPathsThatAreNotUtf8Lossily) {
  // FF isn't valid UTF-8, and nlohmann::json by default throws when it dumps such a string. The
  // byte is therefore replaced by U+FFFD, which is EF BF BD in UTF-8.
  InstalledMap map = installed_versions({InstalledBundle{"/a/\xFF.vst3", "com.quillonfox.x", "1"}});
  EXPECT_EQ(map.at("com.quillonfox.x")["formats"]["vst3"], "/a/\xEF\xBF\xBD.vst3");
}

TEST(Vst3Extension, Table) {
  // The last dot begins the extension unless it is the first character: ..vst3 has one, .vst3 is a
  // bare name. Case is ignored, but a letter such as š isn't taken for s.
  for (const char* yes : {"Echo.vst3", "Echo.VST3", "Echo.Vst3", "..vst3", "a.b.vst3"}) {
    EXPECT_TRUE(has_vst3_extension(yes)) << yes;
  }
  for (const char* no : {".vst3", "..", "Echo.vst3x", "Echo.vst", "Echo", "Echo.", "Echo.v\xC5\xA1t3"}) {
    EXPECT_FALSE(has_vst3_extension(no)) << no;
  }
}

TEST(ModuleInfo, TrailingCommasAreDroppedOutsideStrings) {
  // A comma goes only if nothing but white space stands between it and a closing bracket. In the
  // row with the escaped quote, that quote doesn't end the string, so the comma inside stays and
  // the one after the string goes. The last row ends right after a backslash, where stepping over
  // the escaped character must not run past the end of the text.
  struct Case {
    std::string text, expected;
  } cases[] = {
      {R"({"a": [1, 2,], "b": {"c": 1 ,}})", R"({"a": [1, 2], "b": {"c": 1 }})"},
      {"[1,\n\t ]", "[1\n\t ]"},
      {"[1,\xE3\x80\x80]", "[1\xE3\x80\x80]"},  // U+3000 is white space
      {R"({"a": ",}"})", R"({"a": ",}"})"},
      {R"({"a": "\",}",})", R"({"a": "\",}"})"},
      {"{},  ", "{},  "},
      {"[1,x]", "[1,x]"},
      {"\"\\", "\"\\"},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(drop_trailing_commas(text), expected) << text;
}

TEST(ModuleInfo, ReadsTheMakersModules) {
  auto info = read_module_info(module_info_json("Brintle 35", "1.0.2"));
  ASSERT_TRUE(info);
  EXPECT_EQ(info->name, "Brintle 35");
  EXPECT_EQ(info->version, "1.0.2");

  // Builds a module that is valid apart from its version, so (skipped) would show that the version
  // alone made it refused. A missing version or one that isn't text reads as 0.
  auto version_of = [](const std::string& version_member) {
    auto read = read_module_info(R"({"Name": "X", "Factory Info": {"Vendor": "QUILLON FOX"})" + version_member + "}");
    return read ? read->version : "(skipped)";
  };
  EXPECT_EQ(version_of(""), "0");
  EXPECT_EQ(version_of(R"(, "Version": 3)"), "0");
  EXPECT_EQ(version_of(R"(, "Version": "")"), "");
}

TEST(ModuleInfo, RefusesOtherTexts) {
  // The vendor is compared exactly and only inside Factory Info, and the name has to be text that
  // isn't empty. The comma after the final brace has no closing bracket behind it, so
  // drop_trailing_commas leaves it there and the text isn't valid JSON.
  const char* refused[] = {
      R"({"Name": "X", "Factory Info": {"Vendor": "QUILLON FOX "}})",
      R"({"Name": "X", "Factory Info": {"Vendor": "quillon fox"}})",
      R"({"Name": "X", "Factory Info": ["QUILLON FOX"]})",
      R"({"Name": "X", "Vendor": "QUILLON FOX"})",
      R"({"Name": "", "Factory Info": {"Vendor": "QUILLON FOX"}})",
      R"({"Name": 7, "Factory Info": {"Vendor": "QUILLON FOX"}})",
      R"({"Factory Info": {"Vendor": "QUILLON FOX"}})",
      R"({"Name": "X", "Factory Info": {"Vendor": "QUILLON FOX"}},)",
      R"({"Name": "X", "Factory Info": {"Vendor": "QUILLON FOX"}} x)",
      R"(["Name"])",
  };
  for (const char* text : refused) EXPECT_FALSE(read_module_info(text)) << text;
}

class ModuleInfoDepthTest : public ::testing::TestWithParam<std::size_t> {};

// A description nested deeper than the bound is not JSON: the bundle is skipped.
TEST_P(ModuleInfoDepthTest, DeeperThanTheBoundIsSkipped) {
  // The outer object is one level itself, so GetParam() - 1 nested arrays inside it give a depth
  // of exactly GetParam().
  const std::string text = R"({"Name": "Deep", "Factory Info": {"Vendor": "QUILLON FOX"}, "Classes": )" +
                           nesting::arrays(GetParam() - 1) + "}";
  EXPECT_EQ(read_module_info(text).has_value(), nesting::within_bound(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Depths, ModuleInfoDepthTest, nesting::depths(), nesting::name);

TEST(BundleIdentity, Table) {
  // Only ASCII letters and digits are kept, in lower case: Café-Ünïcode! leaves Caf, n and code.
  // If nothing is left, the id is the bare prefix.
  EXPECT_EQ(bundle_id_for("Brintle 35"), "com.quillonfox.brintle35");
  EXPECT_EQ(bundle_id_for("Café-Ünïcode!"), "com.quillonfox.cafncode");
  EXPECT_EQ(bundle_id_for("é"), "com.quillonfox.");
  using nlohmann::json;
  // A bundleId that is text is used unchanged, capitals included. Otherwise the id is built from
  // the record's id, and a missing or numeric id adds nothing to the prefix.
  EXPECT_EQ(product_bundle_id(json{{"bundleId", "com.Other.X"}, {"id", "pelmar"}}), "com.Other.X");
  EXPECT_EQ(product_bundle_id(json{{"bundleId", 7}, {"id", "pelmar"}}), "com.quillonfox.pelmar");
  EXPECT_EQ(product_bundle_id(json{{"bundleId", ""}}), "");
  EXPECT_EQ(product_bundle_id(json::object()), "com.quillonfox.");
  EXPECT_EQ(product_bundle_id(json{{"id", 3}}), "com.quillonfox.");
}

TEST(VersionOrder, ParsesParts) {
  using Parts = std::vector<std::int64_t>;
  // The text is split at dots, and a part that isn't an integer as a whole, with an optional sign,
  // counts as 0: so do 0-beta, the empty part after the dot in 1. and a 1 with a space before it.
  // 9223372036854775808 is one more than INT64_MAX and gives 0 too, while INT64_MIN still fits.
  EXPECT_EQ(parse_version("1.2.3"), (Parts{1, 2, 3}));
  EXPECT_EQ(parse_version("2.0-beta"), (Parts{2, 0}));
  EXPECT_EQ(parse_version("beta.2"), (Parts{0, 2}));
  EXPECT_EQ(parse_version(""), (Parts{0}));
  EXPECT_EQ(parse_version("1."), (Parts{1, 0}));
  EXPECT_EQ(parse_version("1..2"), (Parts{1, 0, 2}));
  EXPECT_EQ(parse_version(" 1.-1.+4.+.-"), (Parts{0, -1, 4, 0, 0}));
  EXPECT_EQ(parse_version("9223372036854775807.9223372036854775808.-9223372036854775808"),
            (Parts{INT64_MAX, 0, INT64_MIN}));
  EXPECT_EQ(parse_version("+-1.1-"), (Parts{0, 0}));
}

TEST(VersionOrder, ComparesByParts) {
  // Missing parts compare as 0, and 3-beta counts as 0, which makes 1.2.3-beta equal to 1.2.0. The
  // rows with the 64-bit limits rule out comparing by subtraction: INT64_MAX minus -1 would
  // overflow.
  struct Case {
    const char *a, *b;
    int sign;
  } cases[] = {
      {"1.1.5", "1.1.5.0", 0}, {"1.2", "1.2.0.0", 0}, {"1.1.10", "1.1.9", 1}, {"2", "10", -1},
      {"1.1.5", "", 1},        {"1.2.3-beta", "1.2.0", 0}, {"9223372036854775807", "-1", 1},
      {"-9223372036854775808", "9223372036854775807", -1},
  };
  for (const auto& [a, b, sign] : cases) {
    int result = compare_versions(a, b);
    // Only the sign of the result matters, so it is reduced to -1, 0 or 1 before the comparison.
    EXPECT_EQ((result > 0) - (result < 0), sign) << a << " vs " << b;
  }
}

}  // namespace
}  // namespace tavi
