/*
 * Checks that read_regular_file gives back a file's whole content when it fits the bound, and
 * nullopt for a folder, a missing path, a pipe or a device.
 */
#include "regular_file.h"

#include "folders.h"

#include <gtest/gtest.h>

#include <fstream>

namespace tavi::platform {
namespace {

namespace fs = std::filesystem;

TEST(RegularFile, ReadsOnlyFilesWithinTheBound) {
  const fs::path folder = temporary_folder() / L"tavi-regular-file-test";
  fs::remove_all(folder);
  fs::create_directories(folder / L"folder");
  { std::ofstream(folder / L"four", std::ios::binary) << "four"; }
  { std::ofstream(folder / L"empty", std::ios::binary); }

  // The bound is inclusive: four bytes pass at 4, while 3 gives nullopt, not a truncated "fou".
  EXPECT_EQ(read_regular_file(folder / L"four", 4), "four");
  EXPECT_EQ(read_regular_file(folder / L"four", 3), std::nullopt);
  EXPECT_EQ(read_regular_file(folder / L"empty", 0), "");
  EXPECT_EQ(read_regular_file(folder / L"folder", 100), std::nullopt);
  EXPECT_EQ(read_regular_file(folder / L"missing", 100), std::nullopt);
  EXPECT_EQ(read_regular_file(L"\\\\.\\pipe\\tavi-no-such-pipe", 100), std::nullopt);
  // NUL can be opened like a file, so existence alone must not be enough.
  EXPECT_EQ(read_regular_file(L"NUL", 100), std::nullopt);
  fs::remove_all(folder);
}

}  // namespace
}  // namespace tavi::platform
