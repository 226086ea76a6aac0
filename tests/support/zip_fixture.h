#pragma once

// Writes ZIP archives for the tests, through libzip.

#include <zip.h>

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavi::testing {

struct ZipEntry {
  std::string name;  // ends in '/' for a folder
  std::string bytes;
  std::uint32_t unix_mode = 0;  // 0: no Unix attributes
  zip_int32_t method = ZIP_CM_DEFAULT;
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
      zip_source_t* source = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
      index = zip_file_add(archive, entry.name.c_str(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
      if (index >= 0 && zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), entry.method, 0) != 0) {
        index = -1;
      }
    }
    if (index < 0) throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
    if (entry.unix_mode) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       entry.unix_mode << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// Rewrites the uncompressed size that the central directory and the local header give
// for the named entry, leaving its data as it is: an archive that lies about it.
inline void declare_entry_size(const std::filesystem::path& file, const std::string& name, std::uint32_t size) {
  std::string bytes;
  {
    std::ifstream in(file, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  auto number = [&](std::size_t at, int width) {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes.at(at + i));
    return value;
  };
  auto put = [&](std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<char>(value >> (8 * i));
  };
  bool found = false;
  for (std::size_t at = 0; at + 46 <= bytes.size(); ++at) {
    if (number(at, 4) != 0x02014b50 || bytes.compare(at + 46, number(at + 28, 2), name) != 0) continue;
    put(at + 24, size);
    put(number(at + 42, 4) + 22, size);
    found = true;
  }
  if (!found) throw std::runtime_error("no entry " + name);
  std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace tavi::testing
