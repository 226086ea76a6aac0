#pragma once

#include "base/result.h"
#include "service/http_client.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

namespace tavi {

// Called with the running byte total after each chunk is written.
using DownloadProgress = std::function<void(std::uint64_t received)>;

// A plain GET of the address into the file (created only after a 200), hashed as its
// bytes arrive; gives the lower-case hexadecimal SHA-256. What was written stays.
Result<std::string> download_to_file(HttpClient& http, const std::string& address,
                                     const std::filesystem::path& file, const DownloadProgress& progress);

// Digests match by length, then byte for byte with ASCII letters in either case.
bool digests_match(std::string_view actual, std::string_view expected);

// A record's "size" for progress: a JSON integer above 0, else 1.
std::int64_t progress_size(const nlohmann::json& size);

// The whole-number percentage of a download, (received / size) * scale, at most ceiling:
// rounded half away from zero, or rounded down.
std::int64_t rounded_percent(std::uint64_t received, std::int64_t size, double scale, std::int64_t ceiling);
std::int64_t floored_percent(std::uint64_t received, std::int64_t size, double scale, std::int64_t ceiling);

// The last percentage sent; only a change is sent again. Starts at -1, so the first counts.
class PercentChanges {
public:
  bool changed_to(std::int64_t percent) { return last_.exchange(percent) != percent; }

private:
  std::atomic<std::int64_t> last_{-1};
};

}  // namespace tavi
