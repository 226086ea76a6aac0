#pragma once

#include "archive/entry_buffers.h"
#include "base/result.h"

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <span>

namespace tavi {

// The unpacked bytes of one ZIP entry, read in large pieces. A deflated entry is read raw
// and inflated here, its CRC-32 checked at the end. Any other goes through the zip
// library's own reader, which checks a stored entry's CRC-32 itself and refuses an
// encrypted one.
class EntryReader {
public:
  static Result<EntryReader> open(zip_t* archive, zip_uint64_t index, EntryBuffers& buffers);

  // The next piece of the entry's bytes; empty at its end.
  Result<std::span<const char>> next();

private:
  enum class Method { deflate, library };
  struct EntryCloser {
    void operator()(zip_file_t* entry) const { zip_fclose(entry); }
  };
  struct InflateEnd {
    void operator()(z_stream* stream) const;
  };

  EntryReader(std::unique_ptr<zip_file_t, EntryCloser> entry, Method method, std::uint32_t crc,
              EntryBuffers& buffers);
  Result<std::span<const char>> read_raw();
  Result<std::span<const char>> inflate_next();
  Result<std::span<const char>> checked(std::span<const char> piece);

  std::unique_ptr<zip_file_t, EntryCloser> entry_;
  Method method_;
  std::uint32_t expected_crc_;
  uLong crc_ = 0;
  EntryBuffers* buffers_;
  std::unique_ptr<z_stream, InflateEnd> inflater_;
  bool inflated_ = false;
  bool output_held_ = false;  // the last piece filled up: the inflater may hold more
};

}  // namespace tavi
