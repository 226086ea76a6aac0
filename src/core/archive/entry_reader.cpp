/*
 * Reads one archive entry piece by piece, in one of two ways chosen in open. Unencrypted deflate
 * entries with a known CRC-32 are fetched compressed, inflated here and checked here; for other
 * entries libzip does the decoding. Either way next() returns a view into the shared buffers,
 * which the following call overwrites, and an empty piece marks the end. A caller must read up to
 * that empty piece, because the CRC-32 of an inflated entry is compared there.
 */
#include "archive/entry_reader.h"

#include "archive/reader_error.h"

namespace tavi {

void EntryReader::InflateEnd::operator()(z_stream* stream) const {
  inflateEnd(stream);
  delete stream;
}

Result<EntryReader> EntryReader::open(zip_t* archive, zip_uint64_t index, EntryBuffers& buffers) {
  zip_stat_t stat;
  if (zip_stat_index(archive, index, 0, &stat) != 0) return reader_error(zip_get_error(archive));
  // The CRC-32 has to be present as well, because checked() compares against it; without it the
  // entry goes through libzip.
  const bool plain = (stat.valid & ZIP_STAT_ENCRYPTION_METHOD) && stat.encryption_method == ZIP_EM_NONE &&
                     (stat.valid & ZIP_STAT_COMP_METHOD) && (stat.valid & ZIP_STAT_CRC);
  const Method method = plain && stat.comp_method == ZIP_CM_DEFLATE ? Method::deflate : Method::library;
  std::unique_ptr<zip_file_t, EntryCloser> entry(
      zip_fopen_index(archive, index, method == Method::library ? 0 : ZIP_FL_COMPRESSED));
  if (!entry) return reader_error(zip_get_error(archive));
  EntryReader reader(std::move(entry), method, stat.crc, buffers);
  if (method == Method::deflate) {
    // On the heap because zlib's state points back to its z_stream, which must keep its address
    // when the reader is moved. The zeroed fields select zlib's default allocators.
    reader.inflater_.reset(new z_stream{});
    // Negative window bits mean raw deflate data, without the zlib header and trailer, as ZIP
    // stores it.
    if (int status = inflateInit2(reader.inflater_.get(), -MAX_WBITS); status != Z_OK) {
      return reader_error(ZIP_ER_ZLIB, status);
    }
  }
  return reader;
}

EntryReader::EntryReader(std::unique_ptr<zip_file_t, EntryCloser> entry, Method method, std::uint32_t crc,
                         EntryBuffers& buffers)
    : entry_(std::move(entry)), method_(method), expected_crc_(crc), buffers_(&buffers) {}

Result<std::span<const char>> EntryReader::next() {
  return method_ == Method::deflate ? inflate_next() : read_raw();
}

// Serves both ways: the bytes are still compressed for inflate_next, and already unpacked when
// next() returns them directly.
Result<std::span<const char>> EntryReader::read_raw() {
  const zip_int64_t read = zip_fread(entry_.get(), buffers_->raw.data(), buffers_->raw.size());
  if (read < 0) return reader_error(zip_file_get_error(entry_.get()));
  return std::span<const char>(buffers_->raw.data(), static_cast<std::size_t>(read));
}

Result<std::span<const char>> EntryReader::inflate_next() {
  z_stream& stream = *inflater_;
  while (!inflated_) {
    // Output held back when the last piece filled comes before more data.
    if (stream.avail_in == 0 && !output_held_) {
      Result<std::span<const char>> raw = read_raw();
      if (!raw) return raw;
      if (raw->empty()) break;  // the stream broke off: the CRC-32 tells
      stream.next_in = reinterpret_cast<Bytef*>(buffers_->raw.data());
      stream.avail_in = static_cast<uInt>(raw->size());
    }
    stream.next_out = reinterpret_cast<Bytef*>(buffers_->unpacked.data());
    stream.avail_out = static_cast<uInt>(buffers_->unpacked.size());
    // If 2.5 MiB come out of one small raw piece, three calls return 1 MiB, 1 MiB and 0.5 MiB. The
    // first two fill the buffer and set output_held_, so no input is read in between; the third
    // meets the stream's end, and a fourth skips the loop and compares the CRC-32.
    const int status = inflate(&stream, Z_NO_FLUSH);
    if (status == Z_STREAM_END) {
      inflated_ = true;
    } else if (status != Z_OK && status != Z_BUF_ERROR) {  // Z_BUF_ERROR: nothing was held
      return reader_error(ZIP_ER_ZLIB, status);
    }
    output_held_ = stream.avail_out == 0;
    const std::size_t produced = buffers_->unpacked.size() - stream.avail_out;
    // An empty piece would mean the end to checked() and to the caller, so a round without output
    // goes on looping.
    if (produced > 0) return checked(std::span<const char>(buffers_->unpacked.data(), produced));
  }
  return checked(std::span<const char>());
}

// Counts the piece into the CRC-32; at the end, compares it with the archive's.
Result<std::span<const char>> EntryReader::checked(std::span<const char> piece) {
  if (!piece.empty()) {
    crc_ = crc32(crc_, reinterpret_cast<const Bytef*>(piece.data()), static_cast<uInt>(piece.size()));
  } else if (crc_ != expected_crc_) {
    return reader_error(ZIP_ER_CRC);
  }
  return piece;
}

}  // namespace tavi
