/*
 * Builds small folder trees and checks which bundle find_unpacked_bundle picks from them, if any.
 * The search looks for folders with the vst3 extension at the top level, then one level down, and
 * no deeper.
 */
#include "plugins/unpacked_bundle.h"

#include "plugin_fixture.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace tavi {
namespace {

using namespace tavi::testing;

TEST(UnpackedBundle, TopLevelFirstThenOneFolderDown) {
  // The paths are relative to a fresh temp folder. __MACOSX_extra shows that the skip goes by the
  // start of the name. Top.vst3 wins although A sorts before it, so the whole top level is
  // considered before a bundle inside another folder.
  struct Case {
    const char* what;
    std::vector<std::string> folders;
    std::vector<std::string> files;
    std::optional<std::string> found;
  } cases[] = {
      {"at the top", {"Plug.vst3"}, {}, "Plug.vst3"},
      {"one down", {"Plug/Plug.vst3"}, {}, "Plug/Plug.vst3"},
      {"two down", {"A/B/Plug.vst3"}, {}, std::nullopt},
      {"mac resources skipped", {"__MACOSX/x.vst3", "Plug/Plug.vst3"}, {}, "Plug/Plug.vst3"},
      {"mac resources only", {"__MACOSX_extra/x.vst3"}, {}, std::nullopt},
      {"top wins", {"A/Nested.vst3", "Top.vst3"}, {}, "Top.vst3"},
      {"a file is no bundle", {}, {"Plug.vst3"}, std::nullopt},
      {"upper case", {"PLUG.VST3"}, {}, "PLUG.VST3"},
      {"nothing", {}, {"readme.txt"}, std::nullopt},
  };
  for (const auto& [what, folders, files, found] : cases) {
    TempFolder temp;
    for (const auto& folder : folders) fs::create_directories(temp.path() / folder);
    for (const auto& file : files) write_file(temp.path() / file, "x");
    auto bundle = find_unpacked_bundle(temp.path());
    EXPECT_EQ(bundle, found ? std::optional(temp.path() / *found) : std::nullopt) << what;
  }
  // A folder that doesn't exist is not an error, it just holds no bundle.
  EXPECT_EQ(find_unpacked_bundle("/nonexistent/folder"), std::nullopt);
}

}  // namespace
}  // namespace tavi
