/*
 * Builds an archive on disk from a list of entries, added in order, and replaces a file already
 * there. A failure to open, add or close throws, so a test does not go on with a broken archive.
 */
#pragma once

// Writes ZIP archives for the tests, through libzip.

#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavi::testing {

struct ZipEntry {
  std::string name;  // ends in '/' for a folder
  std::string bytes;
  std::uint32_t unix_mode = 0;  // 0: no Unix attributes
};

inline void write_zip(const std::filesystem::path& file, const std::vector<ZipEntry>& entries) {
  int error = 0;
  zip_t* archive = zip_open(file.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
  if (!archive) throw std::runtime_error("zip_open failed");
  for (const ZipEntry& entry : entries) {
    zip_int64_t index;
    if (entry.name.ends_with('/')) {
      index = zip_dir_add(archive, entry.name.c_str(), ZIP_FL_ENC_UTF_8);
    } else {
      // The 0 leaves the buffer with the caller: libzip reads it only in zip_close(), so the
      // entries must stay unchanged until then.
      zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      // With ZIP_FL_OVERWRITE a later entry of the same name replaces the earlier one.
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    if (index < 0) throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
    if (entry.unix_mode) {
      // Unix modes sit in the upper 16 bits: 0755 becomes 0x01ED0000.
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       entry.unix_mode << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

}  // namespace tavi::testing
