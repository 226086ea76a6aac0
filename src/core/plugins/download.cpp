/*
 * Fetches an address into a file and turns byte counts into progress percentages. The HTTP client
 * drives two callbacks: on_status opens the file and creates the HashedFileWriter after a 200, and
 * on_chunk hands it the bytes and reports the running total. When the stream has ended, the
 * outcome is read in a fixed order, and the writer is finished before the file is flushed and
 * closed.
 */
#include "plugins/download.h"

#include "base/digest.h"
#include "base/messages.h"
#include "plugins/hashed_file_writer.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>

namespace tavi {
namespace {

HubError offline() { return HubError::with_code(std::string(messages::offline), "offline"); }

std::error_code last_io_error() { return std::error_code(errno, std::system_category()); }

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// A double as a signed 64-bit integer: saturating, and 0 for a value that is not a number.
std::int64_t saturating_int64(double value) {
  if (std::isnan(value)) return 0;
  // The literal rounds to 2^63 as a double, so >= catches every value too large for the cast
  // below, which would be undefined for it.
  if (value >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
  if (value <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
  return static_cast<std::int64_t>(value);
}

double download_fraction(std::uint64_t received, std::int64_t size, double scale) {
  return static_cast<double>(received) / static_cast<double>(size) * scale;
}

char ascii_lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

Result<std::string> download_to_file(HttpClient& http, const std::string& address,
                                     const std::filesystem::path& file, const DownloadProgress& progress) {
  int status = 0;
  File out;
  // Declared after out, so on an early return it is destroyed first and its thread has ended
  // before the file closes.
  std::optional<HashedFileWriter> writer;
  std::error_code write_error;
  std::uint64_t received = 0;

  auto on_status = [&](int final_status) {
    status = final_status;
    if (status != 200) return false;
    out.reset(std::fopen(file.c_str(), "wb"));
    if (!out) {
      write_error = last_io_error();
      return false;
    }
    writer.emplace(out.get());
    return true;
  };
  auto on_chunk = [&](std::string_view chunk) {
    if (!writer->add(chunk)) return false;
    received += chunk.size();
    progress(received);
    return true;
  };
  StreamEnd end = http.stream(HttpRequest{"GET", address, {}, std::nullopt}, on_status, on_chunk);

  if (end == StreamEnd::no_answer) return offline();
  if (status != 200) return HubError::with_code(messages::download_failed(status), "http-" + std::to_string(status));
  // A file that did not open left writer empty, so this comes before finish().
  if (write_error) return HubError::from_io(write_error);
  std::variant<std::error_code, Sha256::Digest> written = writer->finish();
  // A failed write also makes on_chunk stop the stream, so it is reported ahead of the incomplete
  // transfer it caused.
  if (auto* error = std::get_if<std::error_code>(&written)) return HubError::from_io(*error);
  if (end != StreamEnd::complete) return offline();
  if (std::fflush(out.get()) != 0) return HubError::from_io(last_io_error());
  // release() keeps FileCloser from closing the file a second time, and the explicit call lets a
  // failing close be reported.
  if (std::fclose(out.release()) != 0) return HubError::from_io(last_io_error());
  return lower_hex(std::get<Sha256::Digest>(written));
}

bool digests_match(std::string_view actual, std::string_view expected) {
  if (actual.size() != expected.size()) return false;
  for (std::size_t i = 0; i < actual.size(); ++i) {
    if (ascii_lower(actual[i]) != ascii_lower(expected[i])) return false;
  }
  return true;
}

std::int64_t progress_size(const nlohmann::json& size) {
  // Asked first because is_number_integer() is also true for unsigned values, and one above
  // INT64_MAX must be capped, not converted.
  if (size.is_number_unsigned()) {
    auto value = size.get<std::uint64_t>();
    return value > 0 ? static_cast<std::int64_t>(std::min<std::uint64_t>(value, INT64_MAX)) : 1;
  }
  if (size.is_number_integer()) return std::max<std::int64_t>(size.get<std::int64_t>(), 1);
  return 1;
}

// With 1 of 8 bytes and scale 100 the value is 12.5, giving 13 here and 12 from floored_percent.
std::int64_t rounded_percent(std::uint64_t received, std::int64_t size, double scale, std::int64_t ceiling) {
  return std::min(saturating_int64(std::round(download_fraction(received, size, scale))), ceiling);
}

std::int64_t floored_percent(std::uint64_t received, std::int64_t size, double scale, std::int64_t ceiling) {
  return std::min(saturating_int64(std::floor(download_fraction(received, size, scale))), ceiling);
}

}  // namespace tavi
