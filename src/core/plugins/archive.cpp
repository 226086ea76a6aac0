/*
 * Unpacks a zip file into a folder with libzip. extract_archive first adds up the declared sizes
 * and holds them against a limit and the free space, then takes the entries in order, checking
 * each name and Unix mode before writing. unpack_file holds each entry to its declared size, so
 * the sum checked at the start also bounds the bytes written. An error midway leaves earlier
 * entries in the target.
 */
#include "plugins/archive.h"

#include "base/messages.h"

#include <zip.h>

#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>

namespace tavi {
namespace fs = std::filesystem;
namespace {

struct ArchiveCloser {
  // Discarding closes the archive without writing anything back, which suits one opened read-only;
  // zip_close can fail and leave it open.
  void operator()(zip_t* archive) const { zip_discard(archive); }
};
struct EntryCloser {
  void operator()(zip_file_t* entry) const { zip_fclose(entry); }
};
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

HubError reader_error(zip_error_t* error) { return HubError(zip_error_strerror(error)); }

std::error_code last_io_error() { return std::error_code(errno, std::system_category()); }

// The Unix file type bits an archiver may keep in the entry's external attributes.
std::optional<zip_uint32_t> unix_mode(zip_t* archive, zip_uint64_t index) {
  zip_uint8_t system = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(archive, index, 0, &system, &attributes) != 0) return std::nullopt;
  if (system != ZIP_OPSYS_UNIX) return std::nullopt;
  // The mode sits in the upper 16 bits: 0xA1FF0000 gives 0xA1FF, octal 120777, a symbolic link.
  return attributes >> 16;
}

enum class Rounding { down, up };

// "356 MB", "1.8 GB": binary units with the names Windows gives them.
std::string size_text(std::uint64_t bytes, Rounding rounding) {
  // The direction matters when two amounts are compared in a message: needed space is rounded up
  // and free space down. 1792 MB is 17.5 tenths of 1024 MB, so it reads "1.8 GB" up and "1.7 GB"
  // down.
  auto rounded = [rounding](double value) {
    return rounding == Rounding::up ? std::ceil(value) : std::floor(value);
  };
  const double megabytes = static_cast<double>(bytes) / (1 << 20);
  if (megabytes < 1024) return std::to_string(static_cast<std::uint64_t>(rounded(megabytes))) + " MB";
  const auto tenths = static_cast<std::uint64_t>(rounded(megabytes / 1024 * 10));
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " GB";
}

// The entry's uncompressed size as the archive states it (0 when it states none).
Result<std::uint64_t> declared_size(zip_t* archive, zip_uint64_t index) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) return reader_error(zip_get_error(archive));
  return (stat.valid & ZIP_STAT_SIZE) ? stat.size : 0;
}

// The entries' declared sizes added up, at most the largest number.
Result<std::uint64_t> declared_total(zip_t* archive, zip_uint64_t count) {
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t total = 0;
  for (zip_uint64_t index = 0; index < count; ++index) {
    Result<std::uint64_t> size = declared_size(archive, index);
    if (!size) return std::move(size).error();
    // Comparing with the room left avoids wrapping round, which would make a huge total look
    // small.
    total = *size > most - total ? most : total + *size;
  }
  return total;
}

// Writes the entry's bytes to path; stops before writing more than the entry declares.
Status unpack_file(zip_t* archive, zip_uint64_t index, std::string_view name, const fs::path& path) {
  // Counts down as bytes are read. With 100000 declared, a first read of 65536 leaves 34464, and a
  // next read of 34465 is refused before it is written. An entry that states no size may hold no
  // bytes.
  Result<std::uint64_t> allowed = declared_size(archive, index);
  if (!allowed) return std::move(allowed).error();
  std::unique_ptr<zip_file_t, EntryCloser> entry(zip_fopen_index(archive, index, 0));
  if (!entry) return reader_error(zip_get_error(archive));
  std::unique_ptr<std::FILE, FileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) return HubError::from_io(last_io_error());
  std::array<char, 64 * 1024> buffer;
  for (;;) {
    zip_int64_t read = zip_fread(entry.get(), buffer.data(), buffer.size());
    if (read < 0) return reader_error(zip_file_get_error(entry.get()));
    if (read == 0) break;
    if (static_cast<std::uint64_t>(read) > *allowed) return HubError(messages::archive_entry_larger(name));
    *allowed -= static_cast<std::uint64_t>(read);
    if (std::fwrite(buffer.data(), 1, static_cast<std::size_t>(read), out.get()) != static_cast<std::size_t>(read)) {
      return HubError::from_io(last_io_error());
    }
  }
  // fclose writes out what is still buffered, so a full disk may show only here. release() hands
  // the file over first, or the deleter would close it a second time.
  if (std::fclose(out.release()) != 0) return HubError::from_io(last_io_error());
  return success();
}

}  // namespace

Status check_unpacked_size(std::uint64_t declared_total, std::uint64_t free_bytes) {
  // Comes before the addition below, which therefore works on a total no larger than unpack_limit.
  if (declared_total > unpack_limit) {
    return HubError(
        messages::archive_too_large(size_text(declared_total, Rounding::up), size_text(unpack_limit, Rounding::up)));
  }
  const std::uint64_t needed = declared_total + free_space_margin;
  if (needed > free_bytes) {
    return HubError(
        messages::no_space_to_unpack(size_text(needed, Rounding::up), size_text(free_bytes, Rounding::down)));
  }
  return success();
}

std::optional<fs::path> enclosed_entry_path(std::string_view name) {
  // A NUL is refused because the system would end the path there.
  if (name.empty() || name.find('\0') != std::string_view::npos) return std::nullopt;
  if (name.front() == '/' || name.front() == '\\') return std::nullopt;
  fs::path relative;
  bool first = true;
  while (!name.empty()) {
    std::size_t end = name.find_first_of("/\\");
    std::string_view part = name.substr(0, end);
    // ".." is refused, not resolved, so "a/../b" gives nothing although it would stay inside. A
    // colon in the first part could name a drive, as in "C:x".
    if (part == ".." || (first && part.find(':') != std::string_view::npos)) return std::nullopt;
    // Empty and "." parts are dropped: "a//./b\c.txt" becomes a/b/c.txt, and "./" leaves nothing
    // and is refused.
    if (!part.empty() && part != ".") relative /= fs::path(std::string(part));
    first = false;
    if (end == std::string_view::npos) break;
    name.remove_prefix(end + 1);
  }
  if (relative.empty()) return std::nullopt;
  return relative;
}

Status extract_archive(const fs::path& archive_path, const fs::path& target) {
  // Opening the file plainly first reports a missing or unreadable archive with the system's own
  // error; the handle is closed again when this if statement ends.
  if (std::unique_ptr<std::FILE, FileCloser> file(std::fopen(archive_path.c_str(), "rb")); !file) {
    return HubError::from_io(last_io_error());
  }
  int open_error = 0;
  std::unique_ptr<zip_t, ArchiveCloser> archive(zip_open(archive_path.c_str(), ZIP_RDONLY, &open_error));
  if (!archive) {
    zip_error_t error;
    zip_error_init_with_code(&error, open_error);
    // The message text belongs to the zip error, so the failure is built before zip_error_fini
    // releases it.
    HubError failure = reader_error(&error);
    zip_error_fini(&error);
    return failure;
  }
  const auto count = static_cast<zip_uint64_t>(zip_get_num_entries(archive.get(), 0));
  Result<std::uint64_t> total = declared_total(archive.get(), count);
  if (!total) return std::move(total).error();
  std::error_code error;
  // The target has to exist before fs::space can be asked about the volume it is on.
  fs::create_directories(target, error);
  if (error) return HubError::from_io(error);
  const fs::space_info space = fs::space(target, error);
  if (error) return HubError::from_io(error);
  if (Status fits = check_unpacked_size(*total, space.available); !fits) return fits;

  for (zip_uint64_t index = 0; index < count; ++index) {
    const char* raw_name = zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS);
    if (!raw_name) return reader_error(zip_get_error(archive.get()));
    const std::string_view name(raw_name);
    auto relative = enclosed_entry_path(name);
    if (!relative) return HubError(messages::archive_entry_outside(name));
    auto mode = unix_mode(archive.get(), index);
    // The whole extraction ends at a link entry, before anything is written for it.
    if (mode && S_ISLNK(*mode)) return HubError(messages::archive_entry_link(name));

    const fs::path path = target / *relative;
    // name has a last character here, as enclosed_entry_path refused an empty one. Either
    // separator at the end marks a folder, and so does the Unix mode when the name lacks one.
    const bool is_folder = name.back() == '/' || name.back() == '\\' || (mode && S_ISDIR(*mode));
    // An archive need not list a folder before the files in it, or at all, so the parents are made
    // for each file.
    fs::create_directories(is_folder ? path : path.parent_path(), error);
    if (error) return HubError::from_io(error);
    if (is_folder) continue;
    if (Status unpacked = unpack_file(archive.get(), index, name, path); !unpacked) return unpacked;
    // One execute bit is enough to set all three: mode 0100 makes the file executable for owner,
    // group and others. The other mode bits are not carried over.
    if (mode && (*mode & 0111)) {
      fs::permissions(path, fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec,
                      fs::perm_options::add, error);
    }
  }
  return success();
}

}  // namespace tavi
