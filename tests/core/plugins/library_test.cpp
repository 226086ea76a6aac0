/*
 * Joins catalog records with a map of installed bundles into the plugin list, and looks records up
 * in such a list by id. Both functions work on plain JSON, so no service or folder is needed, and
 * whole records are compared as dumped text, whose keys are sorted.
 */
#include "plugins/library.h"

#include <gtest/gtest.h>

namespace tavi {
namespace {

using nlohmann::json;

const InstalledMap installed = {
    {"com.quillonfox.pelmar", json{{"formats", {{"vst3", "/v/Pelmar.vst3"}}}, {"version", "1.9.0"}}},
    {"com.other.x", json{{"formats", {{"vst3", "/v/X.vst3"}}}, {"version", "2"}}},
};

TEST(Library, KeepsOnlyObjectRecordsOfAnArray) {
  EXPECT_EQ(library_plugins(json::parse(R"([1, {"id": "a"}, null])"), {}, "https://site").size(), 1u);
  EXPECT_EQ(library_plugins(json::parse(R"({"id": "a"})"), {}, "https://site"), json::array());
}

TEST(Library, CompletesEachRecord) {
  json catalog = json::parse(R"([
    {"id": "pelmar", "name": "Pelmar", "version": "3.0.2",
     "formats": {"vst3-win": {"url": "u", "sha256": "s", "size": 3}, "au-mac": {}}, "installed": true},
    {"id": "zorvel", "bundleId": "com.other.x", "formats": {"au-mac": {}}, "url": null, "sub": "Synth"},
    {"formats": {"vst3-win": null}},
    {"id": "pelmar2", "bundleId": "com.quillonfox.nothing"}
  ])");
  json plugins = library_plugins(catalog, installed, "https://site");
  // Without a bundleId the key into the installed map comes from the id, pelmar giving
  // com.quillonfox.pelmar. The format vst3-win becomes vst3, au-mac drops out, the catalog's own
  // installed value is overwritten, and the missing url is built from the site, a slash and the
  // id.
  EXPECT_EQ(plugins[0].dump(),
            R"({"formats":{"vst3":{"sha256":"s","size":3,"url":"u"}},"id":"pelmar",)"
            R"("installed":{"formats":{"vst3":"/v/Pelmar.vst3"},"version":"1.9.0"},"name":"Pelmar",)"
            R"("sub":"","url":"https://site/pelmar","version":"3.0.2"})");
  // A url that is present stays, even as null; only a missing one is filled in.
  EXPECT_EQ(plugins[1].dump(),
            R"({"bundleId":"com.other.x","formats":{},"id":"zorvel",)"
            R"("installed":{"formats":{"vst3":"/v/X.vst3"},"version":"2"},"sub":"Synth","url":null})");
  EXPECT_EQ(plugins[2].dump(), R"({"formats":{"vst3":null},"installed":null,"sub":"","url":"https://site/"})");
  EXPECT_EQ(plugins[3]["installed"], nullptr) << "matched by its bundleId only";
  EXPECT_EQ(plugins[3]["formats"], json::object());
}

TEST(FindPlugin, TakesTheFirstObjectWithThatId) {
  // Ids match exactly: the number 7 isn't the text 7, case and a trailing space count, and of the
  // two records with id b the first wins. A null library finds nothing rather than failing.
  json library = {
      {"plugins", {5, {{"id", 7}}, {{"id", "b"}, {"n", 1}}, {{"id", "b"}, {"n", 2}}, {{"id", "B"}}}}};
  EXPECT_EQ(find_plugin(library, "b"), (json{{"id", "b"}, {"n", 1}}));
  EXPECT_EQ(find_plugin(library, "B"), (json{{"id", "B"}}));
  EXPECT_EQ(find_plugin(library, "b "), std::nullopt);
  EXPECT_EQ(find_plugin(library, "7"), std::nullopt);
  EXPECT_EQ(find_plugin(nullptr, "b"), std::nullopt);
  EXPECT_EQ(find_plugin({{"plugins", {{"id", "b"}}}}, "b"), std::nullopt);  // not an array
}

}  // namespace
}  // namespace tavi
