#pragma once

// Writes ZIP archives for the tests, through libzip.

#include <zip.h>
#include <zlib.h>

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
  const char* password = nullptr;  // encrypted with AES-256 when given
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
    if (index >= 0 && entry.password &&
        zip_file_set_encryption(archive, static_cast<zip_uint64_t>(index), ZIP_EM_AES_256, entry.password) != 0) {
      index = -1;
    }
    if (index < 0) throw std::runtime_error("cannot add " + entry.name + ": " + zip_strerror(archive));
    if (entry.unix_mode) {
      zip_file_set_external_attributes(archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX,
                                       entry.unix_mode << 16);
    }
  }
  if (zip_close(archive) != 0) throw std::runtime_error("zip_close failed");
}

// An archive's bytes, to be changed in place where tests need an archive that lies.
class ZipBytes {
public:
  explicit ZipBytes(const std::filesystem::path& file) : file_(file) {
    std::ifstream in(file, std::ios::binary);
    bytes_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  ~ZipBytes() { std::ofstream(file_, std::ios::binary | std::ios::trunc) << bytes_; }
  ZipBytes(const ZipBytes&) = delete;
  ZipBytes& operator=(const ZipBytes&) = delete;

  // The offsets of the named entry's central directory record.
  std::vector<std::size_t> central_records(const std::string& name) const {
    std::vector<std::size_t> found;
    for (std::size_t at = 0; at + 46 <= bytes_.size(); ++at) {
      if (number(at, 4) == 0x02014b50 && bytes_.compare(at + 46, number(at + 28, 2), name) == 0) found.push_back(at);
    }
    if (found.empty()) throw std::runtime_error("no entry " + name);
    return found;
  }
  std::size_t local_header(std::size_t central_record) const { return number(central_record + 42, 4); }
  std::size_t data_start(std::size_t local_header) const {
    return local_header + 30 + number(local_header + 26, 2) + number(local_header + 28, 2);
  }

  std::uint32_t number(std::size_t at, int width) const {
    std::uint32_t value = 0;
    for (int i = width - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes_.at(at + i));
    return value;
  }
  void put(std::size_t at, std::uint32_t value, int width = 4) {
    for (int i = 0; i < width; ++i) bytes_.at(at + i) = static_cast<char>(value >> (8 * i));
  }
  char& at(std::size_t offset) { return bytes_.at(offset); }

private:
  std::filesystem::path file_;
  std::string bytes_;
};

// Rewrites the uncompressed size that the central directory and the local header give
// for the named entry, leaving its data as it is: an archive that lies about it.
inline void declare_entry_size(const std::filesystem::path& file, const std::string& name, std::uint32_t size) {
  ZipBytes zip(file);
  for (std::size_t record : zip.central_records(name)) {
    zip.put(record + 24, size);
    zip.put(zip.local_header(record) + 22, size);
  }
}

// Flips the bits of mask in one byte of the named entry's stored (compressed) data.
inline void flip_entry_bits(const std::filesystem::path& file, const std::string& name, std::size_t at,
                            unsigned char mask) {
  ZipBytes zip(file);
  for (std::size_t record : zip.central_records(name)) {
    zip.at(zip.data_start(zip.local_header(record)) + at) ^= static_cast<char>(mask);
  }
}

// The raw deflate stream of bytes (no zlib header), as zlib codes it with that strategy
// (Z_FIXED: fixed codes, as it codes a short last block).
inline std::string raw_deflate(const std::string& bytes, int strategy = Z_DEFAULT_STRATEGY) {
  z_stream stream{};
  if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 8, strategy) != Z_OK) {
    throw std::runtime_error("deflateInit2 failed");
  }
  std::string deflated(deflateBound(&stream, static_cast<uLong>(bytes.size())), '\0');
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  stream.avail_in = static_cast<uInt>(bytes.size());
  stream.next_out = reinterpret_cast<Bytef*>(deflated.data());
  stream.avail_out = static_cast<uInt>(deflated.size());
  const int status = deflate(&stream, Z_FINISH);
  deflated.resize(stream.total_out);
  deflateEnd(&stream);
  if (status != Z_STREAM_END) throw std::runtime_error("deflate failed");
  return deflated;
}

// An archive of one entry declared deflated, holding data as its compressed bytes and the
// CRC-32 and size of bytes, in the local header and the central directory alike: stored
// by libzip, then its method, CRC-32 and size rewritten.
inline void write_deflated_zip(const std::filesystem::path& file, const std::string& name, const std::string& data,
                               const std::string& bytes) {
  write_zip(file, {{name, data, 0, ZIP_CM_STORE}});
  const auto crc = static_cast<std::uint32_t>(
      crc32(0, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
  ZipBytes zip(file);
  for (std::size_t record : zip.central_records(name)) {
    const std::size_t local = zip.local_header(record);
    zip.put(record + 10, Z_DEFLATED, 2);
    zip.put(local + 8, Z_DEFLATED, 2);
    zip.put(record + 16, crc);
    zip.put(local + 14, crc);
    zip.put(record + 24, static_cast<std::uint32_t>(bytes.size()));
    zip.put(local + 22, static_cast<std::uint32_t>(bytes.size()));
  }
}

}  // namespace tavi::testing
