/*
 * Unpacks a ZIP archive in two passes, so that a refused entry is found before the disk is
 * touched. check_entries first turns the whole directory into CheckedEntry records and adds up
 * their paths and bytes; extract_archive then creates the target, compares the total with the free
 * space and writes the entries in archive order. The second pass relies on the paths, sizes and
 * flags of the first. One pair of buffers serves all the files, and the first error ends the work.
 */
#include "archive/archive.h"

#include "archive/entry_buffers.h"
#include "archive/entry_reader.h"
#include "archive/reader_error.h"
#include "archive/unpack_budget.h"
#include "base/messages.h"

#include <zip.h>

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace tavi {
namespace fs = std::filesystem;
namespace {

struct ArchiveCloser {
  // zip_discard closes the archive without writing anything back, which suits one that is just
  // read.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Has to be called straight after the failing call, before anything else can change errno. In a
// return statement it runs before the local file handles are closed.
std::error_code last_io_error() { return std::error_code(errno, std::system_category()); }

// The Unix file type bits an archiver may keep in the entry's external attributes.
std::optional<zip_uint32_t> unix_mode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return std::nullopt;
  if (system != ZIP_OPSYS_UNIX) return std::nullopt;
  // The upper 16 bits hold the Unix mode: 0x81ED0000 gives 0x81ED, octal 100755, a regular file
  // with execute bits.
  return attributes >> 16;
}

// The entry's uncompressed size as the archive states it (0 when it states none).
Result<std::uint64_t> declared_size(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) return reader_error(zip_get_error(archive));
  // Without the valid flag the size field means nothing. The 0 used instead lets unpack_file
  // accept no bytes for such an entry.
  return (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
}

// An entry as it was checked before anything is written.
struct CheckedEntry {
  zip_uint64_t index;
  // Points into memory that libzip owns, so a CheckedEntry must not outlive the open archive.
  std::string_view name;
  fs::path relative;
  bool is_folder;
  bool is_executable;
  std::uint64_t size;
};

Result<CheckedEntry> check_entry(zip_t* archive, zip_uint64_t index) {
  const char* raw_name = zip_get_name(archive, index, ZIP_FL_ENC_GUESS);
  if (!raw_name) return reader_error(zip_get_error(archive));
  const std::string_view name(raw_name);
  auto relative = enclosed_entry_path(name);
  if (!relative) return HubError(messages::archive_entry_outside(name));
  auto mode = unix_mode(archive, index);
  // Either sign is enough: a trailing separator, or the folder type in a Unix mode. back() needs a
  // name that is not empty, which enclosed_entry_path has already ensured.
  const bool is_folder = name.back() == '/' || name.back() == '\\' || (mode && S_ISDIR(*mode));
  // Only a folder may name the target itself ("./"); a file there would take its place.
  if (relative->empty() && !is_folder) return HubError(messages::archive_entry_outside(name));
  if (mode && S_ISLNK(*mode)) return HubError(messages::archive_entry_link(name));
  Result<std::uint64_t> size = declared_size(archive, index);
  if (!size) return std::move(size).error();
  // One execute bit of the three is enough to mark the file executable. A folder counts as 0
  // bytes, whatever size the archive states for it.
  return CheckedEntry{index, name, std::move(*relative), is_folder, mode && (*mode & 0111), is_folder ? 0 : *size};
}

struct CheckedEntries {
  std::vector<CheckedEntry> entries;
  std::uint64_t unpacked_bytes;
};

// Every entry checked, within the bound on files and folders, and what they put on disk.
Result<CheckedEntries> check_entries(zip_t* archive) {
  const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive, 0));
  // Checked before reserve, so that an excessive count is refused before memory is set aside for
  // it. The tally's own path count is checked again after each entry.
  if (Status bounded = check_unpacked_paths(count); !bounded) return std::move(bounded).error();
  CheckedEntries checked;
  checked.entries.reserve(count);
  UnpackTally tally;
  for (zip_uint64_t index = 0; index < count; ++index) {
    Result<CheckedEntry> entry = check_entry(archive, index);
    if (!entry) return std::move(entry).error();
    tally.add(entry->relative, entry->size);
    if (Status bounded = check_unpacked_paths(tally.paths()); !bounded) return std::move(bounded).error();
    checked.entries.push_back(std::move(*entry));
  }
  checked.unpacked_bytes = tally.bytes();
  return checked;
}

// Writes the entry's bytes to path; stops before writing more than the entry declares.
Status unpack_file(zip_t* archive, const CheckedEntry& checked, const fs::path& path, EntryBuffers& buffers) {
  // Counts down what the entry may still write. With 1500000 bytes declared, a first piece of
  // 1048576 leaves 451424, and a second piece longer than that is refused before it is written.
  std::uint64_t allowed = checked.size;
  Result<EntryReader> entry = EntryReader::open(archive, checked.index, buffers);
  if (!entry) return std::move(entry).error();
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) return HubError::from_io(last_io_error());
  for (;;) {
    Result<std::span<const char>> piece = entry->next();
    if (!piece) return std::move(piece).error();
    // The loop has to read on to the empty piece even when allowed has reached 0: the reader
    // compares the CRC-32 there, and surplus data shows up there too.
    if (piece->empty()) break;
    if (piece->size() > allowed) return HubError(messages::archive_entry_larger(checked.name));
    allowed -= piece->size();
    if (std::fwrite(piece->data(), 1, piece->size(), out.get()) != piece->size()) {
      return HubError::from_io(last_io_error());
    }
  }
  // Closing flushes the last buffered bytes, so a full disk may show up here first. release()
  // hands the file over, so that FileCloser does not close it a second time.
  if (std::fclose(out.release()) != 0) return HubError::from_io(last_io_error());
  return success();
}

}  // namespace

// Splits at both separators and drops empty and "." parts, so "a//./b\c.txt" becomes a/b/c.txt. A
// colon is refused while no part has been kept yet: "C:/x" and "./C:x" fail, "a/b:c" passes. Just
// the exact part ".." is refused; "..a" is an ordinary name.
std::optional<fs::path> enclosed_entry_path(std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.front() == '/' || name.front() == '\\') return std::nullopt;
  fs::path relative;
  while (!name.empty()) {
    std::size_t end = name.find_first_of("/\\");
    std::string_view part = name.substr(0, end);
    if (part == ".." || (relative.empty() && part.find(':') != std::string_view::npos)) return std::nullopt;
    if (!part.empty() && part != ".") relative /= fs::path(std::string(part));
    if (end == std::string_view::npos) break;
    name.remove_prefix(end + 1);
  }
  return relative;
}

Status extract_archive(const fs::path& archive_path, const fs::path& target) {
  // Opened once with plain file calls, so that a missing or unreadable archive is reported as a
  // system error and not as one of libzip's. The handle closes at the end of this if, before
  // libzip opens the file.
  if (std::unique_ptr<std::FILE, FileCloser> file(std::fopen(archive_path.c_str(), "rb")); !file) {
    return HubError::from_io(last_io_error());
  }
  int open_error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archive_path.c_str(), ZIP_RDONLY, &open_error));
  if (!archive) return reader_error(open_error);
  Result<CheckedEntries> checked = check_entries(archive.get());
  if (!checked) return std::move(checked).error();
  std::error_code error;
  fs::create_directories(target, error);
  if (error) return HubError::from_io(error);
  // Asked after the target has been created, since the query needs an existing path.
  const fs::space_info space = fs::space(target, error);
  if (error) return HubError::from_io(error);
  if (Status fits = check_unpacked_size(checked->unpacked_bytes, space.available); !fits) return fits;

  EntryBuffers buffers;
  for (const CheckedEntry& entry : checked->entries) {
    const fs::path path = target / entry.relative;
    // An archive need not list the folders of its files, so the parent is created here. A folder
    // that already exists is no error.
    fs::create_directories(entry.is_folder ? path : path.parent_path(), error);
    if (error) return HubError::from_io(error);
    if (entry.is_folder) continue;
    if (Status unpacked = unpack_file(archive.get(), entry, path, buffers); !unpacked) return unpacked;
    if (entry.is_executable) {
      // Added to the permissions the new file already has, so its read and write bits stay. No
      // other mode bits are taken over from the archive.
      fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add, error);
    }
  }
  return success();
}

}  // namespace tavi
