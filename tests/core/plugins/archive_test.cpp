/*
 * Builds small zip files in temporary folders, some with false sizes, flipped bits or crafted
 * deflate data, and checks what extract_archive answers and leaves on disk. Refusals are compared
 * by their full message, so a changed wording fails here too. Names and declared totals are judged
 * before anything is written, while false sizes and damaged data only show during unpacking. The
 * rules behind those early refusals, such as the path, block and free-space checks, are also
 * tested directly with numbers no real archive could reach. The last test covers finding the
 * plug-in bundle in an unpacked folder.
 */
#include "plugin_fixture.h"
#include "plugins/archive.h"
#include "plugins/entry_reader.h"
#include "plugins/unpack_budget.h"
#include "plugins/unpacked_bundle.h"
#include "zip_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <random>

namespace tavi {
namespace {

using namespace tavi::testing;

TEST(Archive, UnpacksFoldersFilesAndModes) {
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  // Contents and the folders below it have no entries of their own, so the unpacking has to create
  // missing parents.
  write_zip(zip, {{"Plug.vst3/", "", S_IFDIR | 0755},
                  {"Plug.vst3/Contents/Resources/moduleinfo.json", "{}"},
                  {"Plug.vst3/Contents/x86_64-linux/Plug.so", "elf", S_IFREG | 0755},
                  {"./readme.txt", "hello"}});
  ASSERT_TRUE(extract_archive(zip, target));
  EXPECT_EQ(read_file(target / "Plug.vst3" / "Contents" / "Resources" / "moduleinfo.json"), "{}");
  EXPECT_EQ(read_file(target / "readme.txt"), "hello");
  // Only the owner's execute bit is checked, as the umask may take other bits away.
  auto perms = fs::status(target / "Plug.vst3" / "Contents" / "x86_64-linux" / "Plug.so").permissions();
  EXPECT_NE(perms & fs::perms::owner_exec, fs::perms::none);
}

TEST(Archive, UnpacksNamesAsBsdtarWritesThem) {
  // bsdtar, and Windows' tar.exe, pack a folder's contents as "./" and names below it.
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  // The first entry names the target folder itself. It has to be accepted as a folder, although a
  // file under the same name is refused.
  write_zip(zip, {{"./", "", S_IFDIR | 0755},
                  {"./Plug.vst3/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/Resources/", "", S_IFDIR | 0755},
                  {"./Plug.vst3/Contents/Resources/moduleinfo.json", "{}", S_IFREG | 0644}});
  ASSERT_TRUE(extract_archive(zip, target));
  EXPECT_EQ(read_file(target / "Plug.vst3" / "Contents" / "Resources" / "moduleinfo.json"), "{}");
  EXPECT_EQ(find_unpacked_bundle(target), target / "Plug.vst3");
}

// Backslashes count as separators and a drive letter as a root on this platform too, so an archive
// gets the same answer wherever it was packed.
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
    // The target lies two levels down, so an entry climbing one level would land in box, where the
    // checks below look for it and which is still inside the temporary folder.
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "box" / "vst3";
    // The harmless entry comes first. If names were checked one at a time while writing, a.txt
    // would already exist when the second entry is refused.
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

// The declared size of 10 bytes passes the check of the totals, so the real 1 MiB must be caught
// while the data is being written.
TEST(Archive, AnEntryLargerThanItSaysStopsTheUnpacking) {
  TempFolder temp;
  const std::string zeros(1 << 20, '\0');
  for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE}) {
    // Each method gets its own target, because a failed unpack may leave files behind.
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / ("vst3-" + std::to_string(method));
    write_zip(zip, {{"Plug.vst3/small.txt", "small"}, {"Plug.vst3/zeros.bin", zeros, 0, method}});
    declare_entry_size(zip, "Plug.vst3/zeros.bin", 10);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << method;
    EXPECT_EQ(status.error().message(), "The archive entry Plug.vst3/zeros.bin is larger than the archive says") << method;
    std::error_code no_file;
    // With an error code, file_size answers the largest number for a missing file, so this also
    // demands that the file was begun.
    EXPECT_LE(fs::file_size(target / "Plug.vst3" / "zeros.bin", no_file), 10u) << method;
  }
}

TEST(Archive, DeclaredSizesBeyondTheLimitAreRefusedBeforeWriting) {
  TempFolder temp;
  const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
  write_zip(zip, {{"Plug.vst3/a.txt", "a"}, {"Plug.vst3/b.bin", "b"}, {"Plug.vst3/c.bin", "c"}});
  // This is 3 GiB, and the next size is 1 GiB less one byte. With the single byte of a.txt the sum
  // is exactly 4 GiB, which a 32-bit total would wrap to 0. The blocks counted for each path lift
  // it slightly above, and rounding up shows 4.1 GB.
  declare_entry_size(zip, "Plug.vst3/b.bin", 0xC0000000u);
  declare_entry_size(zip, "Plug.vst3/c.bin", 0x3FFFFFFFu);
  Status status = extract_archive(zip, target);
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), "The archive would unpack to 4.1 GB, more than the Hub’s limit of 2 GB");
  EXPECT_FALSE(fs::exists(target / "Plug.vst3"));
}

// A suffix ending in a slash makes folders, otherwise the entries are empty files. For example, a
// count of 2 with Plug.vst3/ and a slash gives Plug.vst3/0/ and Plug.vst3/1/.
std::vector<ZipEntry> numbered_entries(std::size_t count, const std::string& prefix, const std::string& suffix) {
  std::vector<ZipEntry> entries;
  for (std::size_t i = 0; i < count; ++i) entries.push_back({prefix + std::to_string(i) + suffix, ""});
  return entries;
}

// None of these archives holds much data, so a check that only added up file sizes would let them
// through. With 65537 entries the limit of 65536 is passed even before their parent folder is
// counted.
TEST(Archive, FoldersAndEmptyFilesCountAgainstTheBoundsBeforeWriting) {
  const std::string too_many = "The archive would unpack to more files and folders than the Hub’s limit of 65536";
  std::string hundred_deep;
  // The number in front is the first level and these 99 make it a hundred. The 700 entries then
  // stand for 700 * 100 = 70000 folders, though the entry count alone is far below the limit.
  for (int level = 0; level < 99; ++level) hundred_deep += "/d";
  struct Case {
    const char* what;
    std::vector<ZipEntry> entries;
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
    // The file's data alone stays 4096 bytes under the limit. The blocks counted for the two
    // folders and for the file itself take the total over it.
    if (big_file_size) declare_entry_size(zip, "Plug.vst3/Contents/big.bin", *big_file_size);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << what;
    EXPECT_EQ(status.error().message(), message) << what;
    // The target folder itself may have been created, but nothing may be in it.
    EXPECT_TRUE(!fs::exists(target) || fs::is_empty(target)) << what;
  }
}

// Each new path costs one block, and file data is rounded up to whole blocks on top. A block and a
// byte therefore makes 1 + 2 = 3 blocks.
TEST(Archive, EveryFileAndFolderTakesABlockAndFilesWholeBlocks) {
  constexpr std::uint64_t block = file_system_block, most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::uint64_t>> entries;
    std::uint64_t paths, bytes;
  } cases[] = {
      {"the target itself", {{"", 0}}, 0, 0},
      {"a folder or an empty file", {{"a", 0}}, 1, block},
      {"the folders above", {{"a/b/c", 0}}, 3, 3 * block},
      {"a byte", {{"a", 1}}, 1, 2 * block},
      {"a block", {{"a", block}}, 1, 2 * block},
      {"a block and a byte", {{"a", block + 1}}, 1, 3 * block},
      {"shared folders once", {{"a/b/c", 0}, {"a/b/d", 0}, {"a/b", 0}, {"a", 0}}, 4, 4 * block},
      {"the largest size", {{"a", most}}, 1, most},
  };
  for (const auto& [what, entries, paths, bytes] : cases) {
    // A path is counted once per tally, so each case needs a new one. In the shared case a/b/c
    // adds three paths, a/b/d adds one, and a/b and a add nothing, which makes four.
    UnpackTally tally;
    for (const auto& [path, size] : entries) tally.add(path, size);
    // The largest size must stay at the 64-bit maximum. If adding its blocks wrapped round, a huge
    // entry would look tiny and pass the limit.
    EXPECT_EQ(tally.paths(), paths) << what;
    EXPECT_EQ(tally.bytes(), bytes) << what;
  }
  // The path limit is inclusive: exactly that many paths are still accepted.
  EXPECT_TRUE(check_unpacked_paths(unpacked_path_limit));
  EXPECT_FALSE(check_unpacked_paths(unpacked_path_limit + 1));
}

// The limit is inclusive, and the margin must remain free beyond the total: 100 MB needs 356 MB.
// Needed sizes are rounded up and free space down, so a margin missed by one byte reads as 356
// against 355 and not as two equal numbers. With 3 GB to unpack and 1 MB free both rules fail, and
// the limit's message is the one given.
TEST(Archive, UnpackedSizeMustStayBelowTheLimitAndLeaveTheMargin) {
  constexpr std::uint64_t mib = 1 << 20, gib = 1 << 30, lots = std::uint64_t(1) << 40;
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t total, free;
    std::optional<std::string> refusal;
  } cases[] = {
      {mib, lots, std::nullopt},
      {0, free_space_margin, std::nullopt},
      {unpack_limit, lots, std::nullopt},
      {unpack_limit, most, std::nullopt},
      {unpack_limit + 1, lots, "The archive would unpack to 2.1 GB, more than the Hub’s limit of 2 GB"},
      {3 * gib, 1 * mib, "The archive would unpack to 3 GB, more than the Hub’s limit of 2 GB"},
      {most, most, "The archive would unpack to 17179869184 GB, more than the Hub’s limit of 2 GB"},
      {100 * mib, 100 * mib + free_space_margin, std::nullopt},
      {100 * mib, 100 * mib + free_space_margin - 1,
       "Not enough free disk space to unpack the archive: it needs 356 MB and 355 MB are free"},
      {0, 0, "Not enough free disk space to unpack the archive: it needs 256 MB and 0 MB are free"},
      {gib + gib / 2, gib,
       "Not enough free disk space to unpack the archive: it needs 1.8 GB and 1 GB are free"},
  };
  for (const auto& [total, free, refusal] : cases) {
    Status status = check_unpacked_size(total, free);
    // error() is read only on failure, and an accepted size is compared as an empty optional.
    EXPECT_EQ(status ? std::nullopt : std::optional(status.error().message()), refusal) << total << " " << free;
  }
}

// An empty path means the target folder itself, while no value means the name is refused. Callers
// have to keep the two apart.
TEST(Archive, EnclosedNames) {
  EXPECT_EQ(enclosed_entry_path("a/b/c.txt"), fs::path("a/b/c.txt"));
  EXPECT_EQ(enclosed_entry_path("a\\b"), fs::path("a/b"));
  EXPECT_EQ(enclosed_entry_path("a/./b/"), fs::path("a/b"));
  // Two dots matter only as a whole path component, so these names are kept.
  EXPECT_EQ(enclosed_entry_path("a..b/c.."), fs::path("a..b/c.."));
  EXPECT_EQ(enclosed_entry_path("./Plug.vst3/./a"), fs::path("Plug.vst3/a"));
  for (const char* itself : {"./", ".", "./.", ".\\"}) {
    EXPECT_EQ(enclosed_entry_path(itself), fs::path()) << itself;
  }
  // A parent component is refused even where the result would stay inside, as in a/../b. A root or
  // drive is also found behind a leading ./, so stripping that prefix cannot hide it.
  for (const char* refused : {"", "/", "a/../b", "\\a", "D:\\x", "./../x", "./C:x", ".//C:\\x", "./\\a/.."}) {
    EXPECT_EQ(enclosed_entry_path(refused), std::nullopt) << refused;
  }
  // The explicit length keeps the zero byte in the name. A plain literal would end at it and test
  // only the name a.
  EXPECT_EQ(enclosed_entry_path(std::string_view("a\0b", 3)), std::nullopt);
}

// Every step-th byte random, the others 'a'.
std::string mixed_bytes(std::size_t size, std::size_t step) {
  // The fixed seed gives the same bytes on every run. A step of 1 makes data that hardly
  // compresses and larger steps leave runs that do; a step of 0 would never end.
  std::mt19937 random(7);
  std::string bytes(size, 'a');
  for (std::size_t i = 0; i < size; i += step) bytes[i] = static_cast<char>(random());
  return bytes;
}

TEST(Archive, UnpacksEveryMethodTheReaderKnows) {
  const std::string bytes = mixed_bytes(3 << 20, 3);  // larger than the pieces it is read in
  for (zip_int32_t method : {ZIP_CM_STORE, ZIP_CM_DEFLATE, ZIP_CM_BZIP2}) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    // The empty file checks that each method can end an entry without producing any output.
    write_zip(zip, {{"Plug.vst3/big.bin", bytes, 0, method}, {"Plug.vst3/empty.txt", "", 0, method}});
    ASSERT_TRUE(extract_archive(zip, target)) << method;
    EXPECT_EQ(read_file(target / "Plug.vst3" / "big.bin"), bytes) << method;
    EXPECT_EQ(fs::file_size(target / "Plug.vst3" / "empty.txt"), 0u) << method;
  }
}

// The inflater may take in the last of an entry's data while the piece it fills is full,
// holding output back; with fixed codes that happens at some last bytes of a piece's size.
TEST(Archive, UnpacksADeflatedEntryWhoseDataEndsAsAPieceFills) {
  std::mt19937 random(11);
  // One byte more than a piece, so output is still due after the first piece is full.
  std::string bytes = mixed_bytes(EntryBuffers::piece_size + 1, 3);
  for (int variant = 0; variant < 16; ++variant) {
    // Only the last eight bytes change. Fixed codes spend 8 or 9 bits on a literal depending on
    // its value, so each variant moves the point where the compressed data ends.
    for (std::size_t i = bytes.size() - 8; i < bytes.size(); ++i) bytes[i] = static_cast<char>(random());
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_deflated_zip(zip, "Plug.vst3/a.bin", raw_deflate(bytes, Z_FIXED), bytes);
    Status status = extract_archive(zip, target);
    ASSERT_TRUE(status) << "variant " << variant << ": " << status.error().message();
    EXPECT_EQ(read_file(target / "Plug.vst3" / "a.bin"), bytes) << "variant " << variant;
  }
}

// Ends the test program when an unpack does not end: a reader that misses the end of a
// deflate stream loops without one, and ctest would wait for its time-out.
class UnpackDeadline {
public:
  UnpackDeadline(const char* what, unsigned seconds) {
    // Formatted here because the signal handler must not call snprintf. Longer texts are cut to
    // the buffer.
    std::snprintf(message_, sizeof message_, "The unpack did not end within %u s: %s\n", seconds, what);
    // The handler has to be in place before the alarm starts, since an unhandled SIGALRM ends the
    // process without the message.
    std::signal(SIGALRM, &expired);
    ::alarm(seconds);
  }
  // Cancels the pending alarm. A process has only one, so two deadlines alive at once would
  // disturb each other.
  ~UnpackDeadline() { ::alarm(0); }
  // A copy's destructor would cancel the alarm while the original still relies on it.
  UnpackDeadline(const UnpackDeadline&) = delete;
  UnpackDeadline& operator=(const UnpackDeadline&) = delete;

private:
  // Uses only calls allowed in a signal handler. _Exit skips destructors and exit handlers, which
  // could hang or deadlock in the interrupted program.
  static void expired(int) {
    if (::write(STDERR_FILENO, message_, std::strlen(message_)) < 0) std::_Exit(2);
    std::_Exit(1);
  }
  // Static because a signal handler receives nothing but the signal number.
  static inline char message_[256] = "";
};

// A deflated entry ends where its deflate stream ends: bytes after it, a second stream
// too, are not the entry's, and its CRC-32 then decides.
TEST(Archive, ADeflatedEntryEndsWhereItsStreamEnds) {
  const std::string first = mixed_bytes(5000, 3), second = mixed_bytes(3000, 2);
  struct Case {
    const char* what;
    std::string data;      // the entry's compressed bytes
    std::string declared;  // the bytes whose CRC-32 and size the archive gives
    std::optional<std::string> refusal;
  } cases[] = {
      {"bytes after the stream", raw_deflate(first) + "not deflate data", first, std::nullopt},
      {"a second stream, the first one's CRC-32", raw_deflate(first) + raw_deflate(second), first, std::nullopt},
      {"a second stream, the CRC-32 of both", raw_deflate(first) + raw_deflate(second), first + second, "CRC error"},
  };
  // In the last case the archive promises 8000 bytes, but the first stream ends after 5000. The
  // CRC-32 of those cannot match the one given for both parts, so the entry is refused.
  for (const auto& [what, data, declared, refusal] : cases) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    write_deflated_zip(zip, "Plug.vst3/a.bin", data, declared);
    Status status = success();
    {
      // The inner scope ends the deadline right after the unpack, so the checks below do not run
      // against it.
      UnpackDeadline deadline(what, 10);
      status = extract_archive(zip, target);
    }
    if (refusal) {
      ASSERT_FALSE(status) << what;
      EXPECT_EQ(status.error().message(), *refusal) << what;
    } else {
      ASSERT_TRUE(status) << what << ": " << status.error().message();
      EXPECT_EQ(read_file(target / "Plug.vst3" / "a.bin"), first) << what;
    }
  }
}

TEST(Archive, ADamagedOrEncryptedEntryIsTheReadersFailure) {
  struct Case {
    const char* what;
    zip_int32_t method;
    const char* password;
    unsigned char mask;  // flipped in the entry's data
    // Counted from the start of the entry's compressed data, not of the zip file.
    std::size_t at;
    std::string message;
  } cases[] = {
      {"stored, a byte changed", ZIP_CM_STORE, nullptr, 0x01, 1000, "CRC error"},
      {"deflated, a byte changed", ZIP_CM_DEFLATE, nullptr, 0x01, 1000, "CRC error"},
      {"deflated, a block of no known type", ZIP_CM_DEFLATE, nullptr, 0x06, 0, "Zlib error: data error"},
      {"bzip2, a byte changed", ZIP_CM_BZIP2, nullptr, 0x01, 1000, "Compressed data invalid"},
      {"encrypted", ZIP_CM_DEFLATE, "secret", 0, 0, "No password provided"},
  };
  for (const auto& [what, method, password, mask, at, message] : cases) {
    TempFolder temp;
    const fs::path zip = temp.path() / "vst3.zip", target = temp.path() / "vst3";
    // Because the data is stored, a flipped byte at 1000 changes content and not a code, and only
    // the CRC notices. The type of a deflate block sits in bits 1 and 2 of its first byte, so mask
    // 0x06 turns stored, 00, into the reserved 11, which the inflater itself rejects.
    ZipEntry entry{"Plug.vst3/a.bin", mixed_bytes(4096, 1), 0, method};  // deflate stores it as it is
    entry.password = password;
    write_zip(zip, {entry});
    // A mask of 0 leaves the data alone, as in the encrypted case, which fails for want of a
    // password.
    if (mask) flip_entry_bits(zip, entry.name, at, mask);
    Status status = extract_archive(zip, target);
    ASSERT_FALSE(status) << what;
    EXPECT_EQ(status.error().message(), message) << what;
  }
}

TEST(Archive, NotAnArchiveIsTheReadersFailure) {
  TempFolder temp;
  write_file(temp.path() / "vst3.zip", "this is not a zip archive");
  Status status = extract_archive(temp.path() / "vst3.zip", temp.path() / "vst3");
  ASSERT_FALSE(status);
  EXPECT_EQ(status.error().message(), "Not a zip archive");
  // A missing file gives the system's error, not the message for a file that is no archive.
  Status missing = extract_archive(temp.path() / "none.zip", temp.path() / "vst3");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().message(), "No such file or directory (os error 2)");
}

// Only folders count, and the search ends one level down. Any folder whose name begins with
// __MACOSX is passed over, as __MACOSX_extra shows. The extension matches in either case, and the
// path comes back spelled as on disk.
TEST(UnpackedBundle, TopLevelFirstThenOneFolderDown) {
  struct Case {
    const char* what;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::optional<std::string> found;
  } cases[] = {
      {"at the top", {"Plug.vst3"}, {}, "Plug.vst3"},
      {"one down", {"Plug/Plug.vst3"}, {}, "Plug/Plug.vst3"},
      {"two down", {"A/B/Plug.vst3"}, {}, std::nullopt},
      {"mac resources skipped", {"__MACOSX/x.vst3", "Plug/Plug.vst3"}, {}, "Plug/Plug.vst3"},
      {"mac resources only", {"__MACOSX_extra/x.vst3"}, {}, std::nullopt},
      {"top wins", {"A/Nested.vst3", "Top.vst3"}, {}, "Top.vst3"},
      {"a file is no bundle", {}, {"Plug.vst3"}, std::nullopt},
      {"upper case", {"PLUG.VST3"}, {}, "PLUG.VST3"},
      {"nothing", {}, {"readme.txt"}, std::nullopt},
  };
  for (const auto& [what, folders, files, found] : cases) {
    TempFolder temp;
    for (const auto& folder : folders) fs::create_directories(temp.path() / folder);
    for (const auto& file : files) write_file(temp.path() / file, "x");
    auto bundle = find_unpacked_bundle(temp.path());
    EXPECT_EQ(bundle, found ? std::optional(temp.path() / *found) : std::nullopt) << what;
  }
  // A folder that cannot be read gives no bundle and no exception.
  EXPECT_EQ(find_unpacked_bundle("/nonexistent/folder"), std::nullopt);
}

}  // namespace
}  // namespace tavi
