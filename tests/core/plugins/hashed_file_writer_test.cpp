/*
 * Drives HashedFileWriter along its one path, add for each piece and then finish, and checks both
 * outcomes: the digest of what was written, or the error code that stopped it. The tests open and
 * close the file themselves; the writer only borrows it.
 */
#include "plugins/hashed_file_writer.h"

#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <string>

namespace tavi {
namespace {

using testing::read_file;
using testing::TempFolder;

// Bytes of every value, in pieces of sizes that straddle the writer's blocks.
TEST(HashedFileWriter, WritesAndHashesExactlyTheBytesAdded) {
  std::string bytes;
  // The pattern repeats after 251 bytes, a prime, so it doesn't line up with power-of-two blocks,
  // and a block lost, repeated or swapped shows up in the comparison.
  for (std::size_t i = 0; i < (std::size_t(9) << 20) + 77; ++i) bytes += static_cast<char>(i * 131 % 251);
  for (std::size_t piece : {std::size_t(1), std::size_t(16384) + 3, bytes.size()}) {
    TempFolder folder;
    const auto path = folder.path() / "archive";
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::variant<std::error_code, Sha256::Digest> written;
    {
      HashedFileWriter writer(file);
      for (std::size_t at = 0; at < bytes.size(); at += piece) {
        ASSERT_TRUE(writer.add(std::string_view(bytes).substr(at, piece)));
      }
      written = writer.finish();
    }
    // Closing flushes what stdio still buffers, so it has to come before read_file.
    ASSERT_EQ(std::fclose(file), 0);
    ASSERT_TRUE(std::holds_alternative<Sha256::Digest>(written)) << piece;
    EXPECT_EQ(std::get<Sha256::Digest>(written), Sha256::of(bytes)) << piece;
    EXPECT_EQ(read_file(path), bytes) << piece;
  }
}

TEST(HashedFileWriter, AFailedWriteStopsTheAddsAndIsTheResult) {
  std::FILE* full = std::fopen("/dev/full", "wb");
  ASSERT_NE(full, nullptr);
  const std::string block(std::size_t(1) << 20, 'x');
  HashedFileWriter writer(full);
  bool refused = false;
  // Opening /dev/full succeeds, but writes to it fail with ENOSPC. The refusal may show at any of
  // up to 64 adds of 1 MiB, not necessarily at the first.
  for (int i = 0; i < 64 && !refused; ++i) refused = !writer.add(block);
  EXPECT_TRUE(refused);
  std::variant<std::error_code, Sha256::Digest> written = writer.finish();
  ASSERT_TRUE(std::holds_alternative<std::error_code>(written));
  EXPECT_EQ(std::get<std::error_code>(written), std::error_code(ENOSPC, std::system_category()));
  std::fclose(full);
}

}  // namespace
}  // namespace tavi
