// The elevated copy's argument: the base64url decoder and the job reader. A job that
// reads back is written again and must read back the same.
#include "folder_job/folder_job.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  std::optional<tavi::Job> read = tavi::read_job(input);
  auto decoded = tavi::decode_job_text(input);
  for (const tavi::Job* job : {read ? &*read : nullptr, std::get_if<tavi::Job>(&decoded)}) {
    if (!job) continue;
    tavi::Result<std::string> text = tavi::job_text(*job);
    if (!text) std::abort();  // paths read from JSON are UTF-8
    auto again = tavi::decode_job_text(*text);
    if (!std::holds_alternative<tavi::Job>(again) || std::get<tavi::Job>(again) != *job) std::abort();
  }
  return 0;
}
