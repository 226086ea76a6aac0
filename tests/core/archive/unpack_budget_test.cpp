/*
 * Checks the sums that decide whether an archive may be unpacked. UnpackTally turns entry paths
 * and sizes into a count of paths and a disk use in whole blocks, and the two check functions hold
 * such totals against the limits on paths, size and free space. Each table row carries its own
 * expected result, and a failure prints the row's label or inputs.
 */
#include "archive/unpack_budget.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavi {
namespace {

TEST(UnpackBudget, EveryFileAndFolderTakesABlockAndFilesWholeBlocks) {
  // An entry costs one block for itself plus its data rounded up to whole blocks, so 1 byte takes
  // 2 blocks and block + 1 bytes take 3. A folder above several entries counts once, and the sum
  // stops at the largest 64-bit value instead of wrapping round to a small one.
  constexpr std::uint64_t block = file_system_block, most = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::uint64_t>> entries;
    std::uint64_t paths, bytes;
  } cases[] = {
      {"the target itself", {{"", 0}}, 0, 0},
      {"a folder or an empty file", {{"a", 0}}, 1, block},
      {"the folders above", {{"a/b/c", 0}}, 3, 3 * block},
      {"a byte", {{"a", 1}}, 1, 2 * block},
      {"a block", {{"a", block}}, 1, 2 * block},
      {"a block and a byte", {{"a", block + 1}}, 1, 3 * block},
      {"shared folders once", {{"a/b/c", 0}, {"a/b/d", 0}, {"a/b", 0}, {"a", 0}}, 4, 4 * block},
      {"the largest size", {{"a", most}}, 1, most},
  };
  for (const auto& [what, entries, paths, bytes] : cases) {
    UnpackTally tally;
    for (const auto& [path, size] : entries) tally.add(path, size);
    EXPECT_EQ(tally.paths(), paths) << what;
    EXPECT_EQ(tally.bytes(), bytes) << what;
  }
  EXPECT_TRUE(check_unpacked_paths(unpacked_path_limit));
  EXPECT_FALSE(check_unpacked_paths(unpacked_path_limit + 1));
}

TEST(UnpackBudget, UnpackedSizeMustStayBelowTheLimitAndLeaveTheMargin) {
  constexpr std::uint64_t mib = 1 << 20, gib = 1 << 30, lots = std::uint64_t(1) << 40;
  constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
  // The limit is tested before the free space, so 3 GB with 1 MB free is refused for its size. The
  // total is rounded up and the free space down: 2 GB and a byte shows as 2.1 GB, 356 MB less a
  // byte as 355 MB.
  struct Case {
    std::uint64_t total, free;
    std::optional<std::string> refusal;
  } cases[] = {
      {mib, lots, std::nullopt},
      {0, free_space_margin, std::nullopt},
      {unpack_limit, lots, std::nullopt},
      {unpack_limit, most, std::nullopt},
      {unpack_limit + 1, lots, "The archive would unpack to 2.1 GB, more than the Hub’s limit of 2 GB"},
      {3 * gib, 1 * mib, "The archive would unpack to 3 GB, more than the Hub’s limit of 2 GB"},
      {most, most, "The archive would unpack to 17179869184 GB, more than the Hub’s limit of 2 GB"},
      {100 * mib, 100 * mib + free_space_margin, std::nullopt},
      {100 * mib, 100 * mib + free_space_margin - 1,
       "Not enough free disk space to unpack the archive: it needs 356 MB and 355 MB are free"},
      {0, 0, "Not enough free disk space to unpack the archive: it needs 256 MB and 0 MB are free"},
      {gib + gib / 2, gib,
       "Not enough free disk space to unpack the archive: it needs 1.8 GB and 1 GB are free"},
  };
  for (const auto& [total, free, refusal] : cases) {
    Status status = check_unpacked_size(total, free);
    EXPECT_EQ(status ? std::nullopt : std::optional(status.error().message()), refusal) << total << " " << free;
  }
}

}  // namespace
}  // namespace tavi
