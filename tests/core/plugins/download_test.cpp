#include "plugins/download.h"

#include "service_fixture.h"

namespace tavi::testing {
namespace {

class Download : public ServiceTest {};

// /dev/full stands for a full disk: it opens, and every write to it fails with ENOSPC.
// The transfer ends at the first failed write: what arrives beside it stays under 1 MiB.
TEST_F(Download, AFailedWriteIsTheAnswerAndEndsTheTransfer) {
  const std::string path = "/downloads/full-disk.bin";
  struct Case {
    const char* what;
    int error_length;  // the body is {"error": "xxx…"} with that many x
  } cases[] = {
      {"a body within the first block, which fails as the file is finished", 1000},
      {"a body of 64 MiB, which fails while it arrives", 64 << 20},
  };
  for (const auto& [what, error_length] : cases) {
    service().fail({{"path", path}, {"status", 200}, {"long_error", error_length}});
    std::uint64_t received = 0;
    Result<std::string> digest = download_to_file(service().client(), service().api() + path, "/dev/full",
                                                  [&](std::uint64_t total) { received = total; });
    EXPECT_LT(received, std::uint64_t(1) << 20) << what;
    EXPECT_FALSE(digest.ok()) << what << ": the digest " << *digest;
    if (digest.ok()) continue;
    EXPECT_EQ(digest.error(), HubError("No space left on device (os error 28)")) << what;
  }
}

}  // namespace
}  // namespace tavi::testing
