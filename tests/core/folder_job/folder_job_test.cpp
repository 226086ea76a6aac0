/*
 * Follows a folder job from its text to the disk. A Job, a list of paths to remove and an optional
 * copy, is written as JSON in base64url, decoded strictly, checked against the plug-in and
 * temporary folders, and then carried out; placing and uninstalling bundles build on the same
 * steps. The disk tests work in temporary folders. Mind the two senses of a result: remove_path,
 * copy_tree and run_folder_job give something true on an error, while Status and Result are true
 * on success.
 */
#include "base/base64url.h"
#include "base/messages.h"
#include "folder_job/folder_job.h"
#include "folder_job/folder_job_apply.h"
#include "folder_job/folder_job_checks.h"
#include "folder_job/folder_job_entry.h"
#include "folder_job/folder_ops.h"
#include "json_depth.h"
#include "plugin_fixture.h"
#include "plugins/placement.h"
#include "plugins/vst3_scan.h"
#include "shell.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cerrno>
#include <map>

namespace tavi {
namespace {

using namespace tavi::testing;

// The decoder gives either a Job or the exit code of its refusal. A decoded Job is reported as
// job_exit::done, so that one table can hold accepted and refused texts; nothing is run here.
int exit_code_of(std::string_view argument) {
  auto decoded = decode_job_text(argument);
  return std::holds_alternative<int>(decoded) ? std::get<int>(decoded) : job_exit::done;
}

std::string encoded(std::string_view json) { return base64url_encode(json); }

// Fails the test when a folder job asks for elevation.
struct NoElevation : platform::ElevatedRunner {
  // ADD_FAILURE marks the test as failed but does not end it, so the caller still needs an answer
  // and gets a refusal.
  platform::OsResult<int> run_and_wait(const fs::path&, const std::vector<std::string>&) override {
    ADD_FAILURE() << "elevation asked for";
    return platform::OsError{EACCES, "refused"};
  }
};

TEST(JobText, JsonHasRemoveBeforeCopyAndEscapes) {
  Job job{{"C:\\VST3\\Old \"1\".vst3", "/tmp/tab\there"}, Job::Copy{"/tmp/a\x01", "/b"}};
  EXPECT_EQ(*job_json(job),
            R"({"remove":["C:\\VST3\\Old \"1\".vst3","/tmp/tab\there"],"copy":["/tmp/a\u0001","/b"]})");
  // A job without a copy says so with null; the member is not left out.
  EXPECT_EQ(*job_json(Job{}), R"({"remove":[],"copy":null})");
}

TEST(JobText, RoundTrips) {
  Job jobs[] = {Job{}, Job{{"/v/a.vst3", "/v/b é.vst3"}, std::nullopt},
                Job{{"/v/a.vst3"}, Job::Copy{"/tmp/tavi-hub-0/vst3/A.vst3", "/v/Tavilab/A.vst3"}}};
  for (const Job& job : jobs) {
    Result<std::string> text = job_text(job);
    ASSERT_TRUE(text);
    // The URL alphabet has - and _ in place of + and /, and the text carries no padding.
    EXPECT_EQ(text->find_first_of("+/="), std::string::npos);
    // White space round the text is dropped before decoding, the three-byte ideographic space
    // U+3000 included. Inside the text a space is refused, as StrictBase64 shows.
    auto decoded = decode_job_text(" \n" + *text + "\xE3\x80\x80");
    ASSERT_TRUE(std::holds_alternative<Job>(decoded)) << *text;
    EXPECT_EQ(std::get<Job>(decoded), job);
  }
}

TEST(JobText, PathThatIsNotUtf8CannotBeWritten) {
  // The byte FF occurs in no UTF-8 text. Such a path has to end in an error, since a replacement
  // character would make the job name a different path.
  Result<std::string> text = job_text(Job{{"/v/\xFF.vst3"}, std::nullopt});
  ASSERT_FALSE(text);
  EXPECT_EQ(text.error(), HubError("path contains invalid UTF-8 characters"));
}

TEST(JobText, StrictBase64) {
  // The 16 bits of FB FF split into 62, 63 and, with two zero bits added, 60, which are the
  // characters -, _ and 8.
  EXPECT_EQ(base64url_encode("\xFB\xFF"), "-_8");
  EXPECT_EQ(base64url_decode("-_8"), "\xFB\xFF");
  EXPECT_EQ(base64url_decode("e30"), "{}");
  // "AB" and "AAB" carry bits beyond their last whole byte.
  for (const char* refused : {"e30=", "e3+9", "e3/9", "A", "AAAAA", "AB", "AAB", "e3 0"}) {
    // "A" and "AAAAA" leave a single character over after the groups of four; its 6 bits cannot
    // fill a byte.
    EXPECT_EQ(base64url_decode(refused), std::nullopt) << refused;
  }
  // The expected string is built with its length because a literal "\0" compared as a C string
  // would count as empty.
  EXPECT_EQ(base64url_decode("AA"), std::string(1, '\0'));
  EXPECT_EQ(base64url_decode(""), "");
}

TEST(JobText, DecoderExitCodes) {
  // Text that is not strict base64url gives bad_encoding; text that decodes but does not describe
  // a job gives not_a_job. "remove" is required and "copy" may be left out, names are matched by
  // case, and a repeated name is refused, so no job depends on which of two lists wins. The array
  // form goes by position and needs exactly two elements, the second of which may be null.
  struct Case {
    std::string argument;
    int exit_code;
  } cases[] = {
      {"", job_exit::not_a_job},
      {encoded("{}") + "=", job_exit::bad_encoding},
      {"e3+9", job_exit::bad_encoding},
      {"e3/9", job_exit::bad_encoding},
      {"e30A_", job_exit::bad_encoding},
      {encoded(R"({"copy":null})"), job_exit::not_a_job},
      {encoded(R"({"remove":[]})"), job_exit::done},
      {encoded(R"({"copy":null,"extra":{"x":[1,{"y":2}]},"remove":["/a"]})"), job_exit::done},
      {encoded(R"({"remove":["/a"],"remove":["/b"]})"), job_exit::not_a_job},
      {encoded(R"({"remove":[],"copy":null,"copy":null})"), job_exit::not_a_job},
      {encoded(R"({"Remove":[]})"), job_exit::not_a_job},
      {encoded(R"({"remove":"/a"})"), job_exit::not_a_job},
      {encoded(R"({"remove":[1]})"), job_exit::not_a_job},
      {encoded(R"({"remove":[],"copy":["/a"]})"), job_exit::not_a_job},
      {encoded(R"({"remove":[],"copy":["/a","/b","/c"]})"), job_exit::not_a_job},
      {encoded(R"({"remove":[],"copy":["/a","/b"]})"), job_exit::done},
      {encoded(" \t\r\n{ \"remove\" : [ ] }\n"), job_exit::done},
      {encoded(R"({"remove":[]} x)"), job_exit::not_a_job},
      {encoded("\xEF\xBB\xBF{\"remove\":[]}"), job_exit::not_a_job},
      {encoded(R"([["/a"],["/b","/c"]])"), job_exit::done},
      {encoded(R"([["/a"],null])"), job_exit::done},
      {encoded(R"([["/a"]])"), job_exit::not_a_job},
      {encoded(R"([["/a"],null,null])"), job_exit::not_a_job},
      {encoded(R"("remove")"), job_exit::not_a_job},
  };
  for (const auto& [argument, exit_code] : cases) EXPECT_EQ(exit_code_of(argument), exit_code) << argument;
}

class JobTextDepthTest : public ::testing::TestWithParam<std::size_t> {};

// Members the job does not know may hold any value, but none nested deeper than the bound.
TEST_P(JobTextDepthTest, DeeperThanTheBoundIsNotAJob) {
  // The object around the arrays is the first level, so they are one level shallower than the
  // depth under test.
  const std::string json = R"({"remove":[],"copy":null,"extra":)" + nesting::arrays(GetParam() - 1) + "}";
  EXPECT_EQ(exit_code_of(encoded(json)), nesting::within_bound(GetParam()) ? job_exit::done : job_exit::not_a_job);
}

INSTANTIATE_TEST_SUITE_P(Depths, JobTextDepthTest, nesting::depths(), nesting::name);

TEST(JobChecks, LiesInsideByComponents) {
  EXPECT_TRUE(lies_inside("/a/b/c", "/a/b"));
  EXPECT_TRUE(lies_inside("/a/b", "/a/b"));
  // "/a/b" is a prefix of "/a/bc" as text but not as a path, which is why whole components have to
  // be compared.
  EXPECT_FALSE(lies_inside("/a/bc", "/a/b"));
  EXPECT_FALSE(lies_inside("/a", "/a/b"));
}

TEST(JobChecks, PathsAgainstTheFolders) {
  PluginFolders folders;
  const fs::path vst3 = folders.vst3(), maker = folders.maker();
  fs::create_directories(maker / "Sub");
  const fs::path bundle = write_bundle(vst3 / "Old.vst3", module_info_json("Old", "1"));
  // This name, the prefix and 16 hexadecimal digits, counts as a work folder. The bundle under
  // "tavi-hub-1" below has the same layout and is refused for its folder's name alone.
  const fs::path work = folders.temp() / "tavi-hub-0123456789abcdef";
  const fs::path unpacked = write_bundle(work / "vst3" / "New.vst3", "{}");
  write_bundle(folders.temp() / "tavi-hub-1" / "vst3" / "New.vst3", "{}");
  // The link leads to a valid work folder, yet a source spelt through it is refused.
  fs::create_directory_symlink(work, folders.temp() / "linked");
  const fs::path elsewhere = write_bundle(vst3.parent_path() / "Elsewhere.vst3", "{}");
  // The link lies in the VST3 folder but its target does not, so a check of the spelling alone
  // would let the removal pass.
  fs::create_directory_symlink(elsewhere, vst3 / "Link.vst3");

  // Removals must exist and resolve to something below the VST3 root, not the root itself. A copy
  // must come from a work folder and go directly into the maker's folder, no deeper and no higher.
  // In the NUL case the part before the NUL is a bundle that may be removed: system calls stop
  // reading there, so the path checked and the path removed would differ.
  struct Case {
    const char* what;
    Job job;
    bool allowed;
  } cases[] = {
      {"removal inside", Job{{bundle, maker}, std::nullopt}, true},
      {"removal of the root", Job{{vst3}, std::nullopt}, false},
      {"removal of the root, spelt otherwise", Job{{maker / ".."}, std::nullopt}, false},
      {"removal outside", Job{{elsewhere}, std::nullopt}, false},
      {"removal through a link leading outside", Job{{vst3 / "Link.vst3"}, std::nullopt}, false},
      {"removal of a path that is not there", Job{{vst3 / "Gone.vst3"}, std::nullopt}, false},
      {"removal with a NUL byte", Job{{bundle.string() + std::string(1, '\0') + "x"}, std::nullopt}, false},
      {"copy into the maker's folder", Job{{bundle}, Job::Copy{unpacked, maker / "New.vst3"}}, true},
      {"copy onto an existing target", Job{{}, Job::Copy{unpacked, maker / "Sub"}}, true},
      {"copy with a trailing separator", Job{{}, Job::Copy{unpacked, maker / "New.vst3/"}}, true},
      {"copy into a sub-folder", Job{{}, Job::Copy{unpacked, maker / "Sub" / "New.vst3"}}, false},
      {"copy into the root", Job{{}, Job::Copy{unpacked, vst3 / "New.vst3"}}, false},
      {"copy to a target ending in ..", Job{{}, Job::Copy{unpacked, maker / "Sub" / ".."}}, false},
      {"copy from outside the temporary folder", Job{{}, Job::Copy{bundle, maker / "New.vst3"}}, false},
      {"copy from a source that is not there", Job{{}, Job::Copy{folders.temp() / "x", maker / "x"}}, false},
      {"copy of the work folder itself", Job{{}, Job::Copy{work, maker / "x"}}, true},
      {"copy from the temporary folder itself", Job{{}, Job::Copy{folders.temp(), maker / "x"}}, false},
      {"copy from a folder not named as a work folder",
       Job{{}, Job::Copy{folders.temp() / "tavi-hub-1" / "vst3" / "New.vst3", maker / "x"}}, false},
      {"copy from a source reached through a link",
       Job{{}, Job::Copy{folders.temp() / "linked" / "vst3" / "New.vst3", maker / "x"}}, false},
      {"copy from a relative source", Job{{}, Job::Copy{fs::relative(unpacked), maker / "x"}}, false},
  };
  for (const auto& [what, job, allowed] : cases) EXPECT_EQ(job_paths_allowed(job), allowed) << what;

  // The same copy was allowed in the table above; only the missing maker's folder makes the
  // difference. This comes last because the rows need that folder.
  fs::remove_all(maker);
  EXPECT_FALSE(job_paths_allowed(Job{{}, Job::Copy{unpacked, maker / "New.vst3"}})) << "no maker's folder";
}

TEST(FolderOps, RemovePathPassesOverWhatIsNotThere) {
  TempFolder temp;
  // False means no error here: a path that is already gone counts as removed.
  EXPECT_FALSE(remove_path(temp.path() / "missing"));
  write_file(temp.path() / "tree" / "a" / "b", "x");
  write_file(temp.path() / "file", "x");
  EXPECT_FALSE(remove_path(temp.path() / "tree"));
  EXPECT_FALSE(remove_path(temp.path() / "file"));
  EXPECT_TRUE(fs::is_empty(temp.path()));
}

TEST(FolderOps, JobReplacesTheTargetWithACopyOfTheTree) {
  TempFolder temp;
  const fs::path source = write_bundle(temp.path() / "src" / "A.vst3", "{}");
  const fs::path target = temp.path() / "dest" / "Tavilab" / "A.vst3";
  // A file the source does not have shows whether the old target is replaced or merely written
  // over.
  write_file(target / "stale.txt", "old");
  write_file(temp.path() / "Old.vst3" / "x", "x");

  EXPECT_FALSE(run_folder_job(Job{{temp.path() / "Old.vst3"}, Job::Copy{source, target}}));
  EXPECT_FALSE(fs::exists(temp.path() / "Old.vst3"));
  EXPECT_FALSE(fs::exists(target / "stale.txt"));
  EXPECT_EQ(read_file(target / "Contents" / "Resources" / "moduleinfo.json"), "{}");
}

// The direct copy keeps the elevated copy's rules: folders and regular files only, no
// special bits and no write bits for group or others; a link or FIFO ends the copy and
// is never read through.
TEST(FolderOps, CopyPlacesOnlyFoldersAndRegularFiles) {
  TempFolder temp;
  const fs::path source = write_bundle(temp.path() / "src" / "A.vst3", "{}");
  const fs::path bin = source / "Contents" / "x86_64-linux";
  // The expected modes are the source's with only the bits of 0755 kept: 06755 loses set-user-ID
  // and set-group-ID, 0666 becomes 0644, and 03777 loses the sticky and set-group-ID bits and the
  // write bits of group and others.
  struct Mode {
    fs::path path;
    fs::perms source, placed;
  } modes[] = {
      {bin / "plugin.so", fs::perms(06755), fs::perms(0755)},
      {source / "Contents" / "Resources" / "moduleinfo.json", fs::perms(0666), fs::perms(0644)},
      {bin, fs::perms(03777), fs::perms(0755)},
  };
  for (const Mode& mode : modes) fs::permissions(mode.path, mode.source);
  const fs::path target = temp.path() / "Tavilab" / "A.vst3";
  ASSERT_FALSE(copy_tree(source, target));
  for (const Mode& mode : modes) {
    EXPECT_EQ(fs::symlink_status(target / fs::relative(mode.path, source)).permissions(), mode.placed) << mode.path;
  }

  write_file(temp.path() / "secret", "not for the bundle");
  struct Refused {
    const char* what;
    // Makes the refused entry at the given path. The lambdas capture nothing, so they convert to
    // this plain function pointer; the second path is what a link would expose.
    void (*make)(const fs::path& at, const fs::path& secret);
  } refused[] = {
      {"a link to a file", [](const fs::path& at, const fs::path& secret) { fs::create_symlink(secret, at); }},
      {"a link to a folder", [](const fs::path& at, const fs::path& secret) { fs::create_directory_symlink(secret.parent_path(), at); }},
      {"a FIFO", [](const fs::path& at, const fs::path&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
  };
  for (const auto& [what, make] : refused) {
    // Each round starts without a target, so nothing an earlier copy placed can be mistaken for
    // this one's work.
    fs::remove_all(target);
    make(source / "Contents" / "entry", temp.path() / "secret");
    EXPECT_TRUE(copy_tree(source, target)) << what;
    // symlink_status looks at the entry itself. Plain fs::exists would follow a copied link and
    // report a dangling one as absent.
    EXPECT_FALSE(fs::exists(fs::symlink_status(target / "Contents" / "entry"))) << what;
    // The next kind is made under the same name, which must be free for it.
    fs::remove(source / "Contents" / "entry");
  }
  EXPECT_TRUE(copy_tree(bin / "plugin.so", target)) << "a source that is not a folder";
}

// Files arrive whole at any size, on the same file system (the kernel's copy) and from
// another one (read and write), also over a longer file of the same name.
TEST(FolderOps, CopyCarriesEveryByte) {
  TempFolder temp;
  std::string large;
  // One byte more than 3 MiB, so the last piece of a copy in power-of-two sizes is not a full one.
  // The pattern repeats every 253 bytes, which divides no such size, so a piece written at the
  // wrong place shows up in the comparison.
  for (std::size_t i = 0; i < (std::size_t(3) << 20) + 1; ++i) large += static_cast<char>(i * 7 % 253);
  const std::string files[][2] = {{"empty", ""}, {"small", "binary"}, {"large", large}};
  // /dev/shm is a file system in memory on Linux. The temporary folder's own name is reused there
  // to keep test runs apart.
  const fs::path other_system = fs::path("/dev/shm") / temp.path().filename();
  struct Source {
    const char* what;
    fs::path folder;
  } sources[] = {{"the same file system", temp.path() / "src"}, {"another file system", other_system}};
  for (const auto& [what, folder] : sources) {
    for (const auto& [name, bytes] : files) write_file(folder / "A.vst3" / name, bytes);
    const fs::path target = temp.path() / "Tavilab" / "A.vst3";
    // The old text has 14 bytes and "binary" has 6, so a copy that did not shorten the file would
    // leave a tail. In the second round the target still holds the files of the first, and all of
    // them are written over.
    write_file(target / "small", "old and longer");
    ASSERT_FALSE(copy_tree(folder / "A.vst3", target)) << what;
    for (const auto& [name, bytes] : files) EXPECT_EQ(read_file(target / name), bytes) << what << ": " << name;
  }
  // This folder lies outside temp, whose clean-up does not reach it.
  fs::remove_all(other_system);
}

TEST(FolderOps, FirstErrorEndsTheJob) {
  PluginFolders folders;
  NoElevation elevation;
  const fs::path kept = write_bundle(folders.maker() / "Kept.vst3", "{}");
  // The source is missing while the target exists. The old target can only survive if the source
  // is found wanting before the target is touched, and a missing source must not lead to a request
  // for elevation.
  Status status = apply_folder_job(Job{{}, Job::Copy{folders.temp() / "missing", kept}}, elevation);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error(), HubError("Couldn’t change the plug-ins folder: No such file or directory (os error 2)"));
  EXPECT_EQ(read_file(kept / "Contents" / "Resources" / "moduleinfo.json"), "{}") << "the old target stays";
}

// Every file and folder below the root with its bytes: what a host application and the
// scan would meet there.
std::map<std::string, std::string> tree_of(const fs::path& root) {
  // The map sorts by relative path, so two trees compare equal whatever order the directory is
  // read in. The words in the values keep an empty file apart from a folder.
  std::map<std::string, std::string> tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    tree[name] = entry.is_directory() ? "folder" : "file " + read_file(entry.path());
  }
  return tree;
}

// A copy that fails halfway leaves the VST3 folder as it was: no part of the new copy
// and every old copy in place, run here or by the elevated copy.
TEST(Placement, ACopyThatFailsChangesNothing) {
  struct Case {
    const char* what;
    // Fills the VST3 folder with what was installed before the failing copy.
    void (*before)(const PluginFolders&);
  } cases[] = {
      {"a fresh install", [](const PluginFolders& folders) {
         write_bundle(folders.maker() / "Brintle.vst3", module_info_json("Brintle 35", "1.0"));
       }},
      {"an update over an older copy", [](const PluginFolders& folders) {
         write_bundle(folders.maker() / "Vantor.vst3", module_info_json("Vantor", "9.0.0"));
       }},
      {"an update with another copy elsewhere", [](const PluginFolders& folders) {
         write_bundle(folders.maker() / "Vantor.vst3", module_info_json("Vantor", "9.0.0"));
         write_bundle(folders.vst3() / "Vantor old.vst3", module_info_json("Vantor", "8.2"));
       }},
  };
  enum class Run { direct, elevated };
  for (const auto& [what, before] : cases) {
    for (Run run : {Run::direct, Run::elevated}) {
      const std::string label = std::string(what) + (run == Run::direct ? ", direct" : ", elevated");
      // New folders for each run, so that the direct and the elevated one start from the same
      // state.
      PluginFolders folders;
      before(folders);
      const fs::path unpacked = write_bundle(folders.temp() / "tavi-hub-0123456789abcdef" / "vst3" / "Vantor.vst3",
                                             module_info_json("Vantor", "9.1.0"));
      for (int i = 0; i < 20; ++i) write_file(unpacked / "Contents" / "Resources" / std::to_string(i), "new");
      // The bundle is sound but for this FIFO, which the copy refuses. The 20 files beside it give
      // the copy something to place before it fails, though the order in which a folder is read is
      // not fixed.
      ASSERT_EQ(::mkfifo((unpacked / "Contents" / "Resources" / "pipe").c_str(), 0644), 0);
      const auto tree = tree_of(folders.vst3());
      const InstalledMap listed = scan_installed_versions();

      if (run == Run::direct) {
        NoElevation elevation;
        EXPECT_FALSE(place_bundle(unpacked, "com.quillonfox.vantor", elevation)) << label;
      } else {
        // The elevated run gets a finished job, so the test gathers the product's other copies
        // itself. The copy at the target is left out of the removals because the copy step
        // replaces it.
        std::vector<fs::path> others;
        for (const InstalledBundle& bundle : installed_bundles()) {
          if (bundle.bundle_id == "com.quillonfox.vantor" && bundle.path != folders.maker() / "Vantor.vst3") {
            others.push_back(bundle.path);
          }
        }
        const Job job{others, Job::Copy{unpacked, folders.maker() / "Vantor.vst3"}};
        // The job runs in this process, through the text form that the decoder reads. step_failed
        // shows that the text and paths were accepted and that the work itself failed.
        EXPECT_EQ(run_elevated_job(*job_text(job)), job_exit::step_failed) << label;
      }
      // The bytes on disk and the list made from them are both compared: a leftover that the scan
      // passes over would still show in the tree.
      EXPECT_EQ(tree_of(folders.vst3()), tree) << label;
      EXPECT_EQ(scan_installed_versions(), listed) << label;
    }
  }
}

// What a run that was killed while it copied left in the maker's folder is no bundle,
// and the next placement there takes it away.
TEST(Placement, AStagingFolderLeftBehindIsNeverListedAndGoesAtTheNextInstall) {
  PluginFolders folders;
  NoElevation elevation;
  // Three ways a scan could take the leftover for a bundle: one directly inside it, one under its
  // Contents, and the folder itself with a moduleinfo.json where a bundle keeps it.
  const fs::path left = folders.maker() / ".tavi-hub-placing-0123456789abcdef";
  write_bundle(left / "Vantor.vst3", module_info_json("Vantor", "9.1.0"));
  write_bundle(left / "Contents" / "Vantor.vst3", module_info_json("Vantor", "9.1.0"));
  write_file(left / "Contents" / "Resources" / "moduleinfo.json", module_info_json("Vantor", "9.1.0"));
  EXPECT_EQ(installed_bundles().size(), 0u);

  const fs::path unpacked = write_bundle(folders.temp() / "tavi-hub-0123456789abcdef" / "vst3" / "Pelmar.vst3",
                                         module_info_json("Pelmar", "2.0"));
  ASSERT_TRUE(place_bundle(unpacked, "com.quillonfox.pelmar", elevation));
  // The maker's folder must hold just what the unpacked folder holds, so the leftover is gone and
  // no new staging folder remains.
  EXPECT_EQ(tree_of(folders.maker()), tree_of(unpacked.parent_path()));
}

TEST(Placement, ReplacesEveryOtherCopyOfTheProduct) {
  PluginFolders folders;
  NoElevation elevation;
  const fs::path vst3 = folders.vst3();
  // The older copies lie in the root, in a sub-folder and at the target itself. One has another
  // file name, so they must be matched by bundle id and not by name. The other product in the
  // maker's folder has to stay.
  write_bundle(vst3 / "Pelmar.vst3", module_info_json("Pelmar", "1.0"));
  write_bundle(vst3 / "x" / "Pelmar old.vst3", module_info_json("Pelmar", "0.9"));
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "1.1"));
  write_bundle(folders.maker() / "Brintle.vst3", module_info_json("Brintle 35", "1.0"));
  const fs::path unpacked = write_bundle(folders.temp() / "tavi-hub-2" / "vst3" / "Pelmar.vst3",
                                         module_info_json("Pelmar", "2.0"));

  ASSERT_TRUE(place_bundle(unpacked, "com.quillonfox.pelmar", elevation));
  InstalledMap installed = scan_installed_versions();
  // Comparing the whole dump also shows that no old path or extra member is left in the entry.
  EXPECT_EQ(installed.at("com.quillonfox.pelmar").dump(),
            nlohmann::json({{"formats", {{"vst3", (folders.maker() / "Pelmar.vst3").string()}}},
                            {"version", "2.0"}})
                .dump());
  EXPECT_EQ(installed.at("com.quillonfox.brintle35")["version"], "1.0");
  EXPECT_EQ(installed_bundles().size(), 2u);
  EXPECT_TRUE(fs::exists(unpacked)) << "the source is copied, not moved";
}

TEST(Uninstall, MovesEveryCopyToTheTrash) {
  PluginFolders folders;
  TempFolder data;
  // The trash of a Linux desktop lies under XDG_DATA_HOME, so this keeps the test out of the
  // user's own.
  ScopedVariable data_home("XDG_DATA_HOME", data.path().string());
  NoElevation elevation;
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "1.0"));
  write_bundle(folders.vst3() / "Pelmar.vst3", module_info_json("Pelmar", "0.9"));
  write_bundle(folders.maker() / "Brintle.vst3", module_info_json("Brintle 35", "1.0"));

  Result<std::uint64_t> count = uninstall_bundles("com.quillonfox.pelmar", elevation, platform::move_to_trash);
  // This tests that there is a result, not that the count is above zero.
  ASSERT_TRUE(count);
  EXPECT_EQ(*count, 2u);
  EXPECT_EQ(installed_bundles().size(), 1u);
  std::vector<std::string> trashed;
  for (const auto& entry : fs::directory_iterator(data.path() / "Trash" / "files")) {
    trashed.push_back(entry.path().filename().string());
  }
  // Both copies are called Pelmar.vst3, so the trash has to give one of them another name. The
  // test therefore counts what it finds and does not expect fixed names; sorting makes the pick
  // below independent of the folder's order.
  std::sort(trashed.begin(), trashed.end());
  ASSERT_EQ(trashed.size(), 2u);
  EXPECT_TRUE(fs::exists(data.path() / "Trash" / "files" / trashed[0] / "Contents" / "Resources" / "moduleinfo.json"));

  // With no copy left the call still succeeds, with a count of 0.
  EXPECT_EQ(*uninstall_bundles("com.quillonfox.pelmar", elevation, platform::move_to_trash), 0u);
}

TEST(Uninstall, RemovesWhatTheTrashRefuses) {
  PluginFolders folders;
  NoElevation elevation;
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "1.0"));
  write_bundle(folders.maker() / "Brintle.vst3", module_info_json("Brintle 35", "1.0"));
  // Stands in for a trash that takes nothing. The bundle must then be deleted directly and still
  // be counted, without a request for elevation.
  auto refusing_trash = [](const fs::path&) -> platform::OsStatus { return platform::OsError{EXDEV, "no trash"}; };
  EXPECT_EQ(*uninstall_bundles("com.quillonfox.pelmar", elevation, refusing_trash), 1u);
  EXPECT_EQ(installed_bundles().size(), 1u);
}

}  // namespace
}  // namespace tavi
