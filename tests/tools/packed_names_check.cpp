// Every file of the packed folder (PACKED_FOLDER) is in the table under its own name,
// whatever characters the name holds, and the table holds nothing else.
#include "packed_ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace tavi {
namespace {

namespace fs = std::filesystem;

std::map<std::string, std::string> folder_files() {
  std::map<std::string, std::string> files;
  for (const auto& item : fs::recursive_directory_iterator(PACKED_FOLDER)) {
    if (!item.is_regular_file()) continue;
    std::ifstream in(item.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files["/" + fs::relative(item.path(), PACKED_FOLDER).generic_string()] = bytes.str();
  }
  return files;
}

std::map<std::string, std::string> packed_files() {
  const EmbeddedAssets assets(packed_ui_files());
  std::map<std::string, std::string> files;
  for (const PackedFile& file : assets.files())
    files[std::string(file.key)] = assets.get(file.key).value_or("(does not unpack)");
  return files;
}

TEST(PackedNames, EveryFileIsPackedUnderItsOwnName) {
  const auto expected = folder_files();
  EXPECT_EQ(expected.size(), 6u);
  EXPECT_EQ(packed_files(), expected);
}

}  // namespace
}  // namespace tavi
