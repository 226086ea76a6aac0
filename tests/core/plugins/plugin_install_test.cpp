/*
 * Takes plugins through library, install and uninstall against a test service and temporary plugin
 * folders. assemble_library joins the catalog with what a scan of the folders finds;
 * install_plugin downloads an archive, checks its digest, unpacks it in a work folder and places
 * the bundle in the maker's folder; uninstall_plugin removes the copies it finds. Tests sign in
 * first where they need the catalog, and judge the outcome by a fresh scan, the progress events,
 * the requests made and the work folders left behind.
 */
#include "base/messages.h"
#include "plugin_calls_fixture.h"
#include "plugins/library.h"
#include "plugins/plugin_calls.h"
#include "plugins/plugin_install.h"
#include "plugins/vst3_scan.h"
#include "plugins/work_folders.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

class PluginInstall : public PluginCallTest {};

// Takes the change by value, so adding the id leaves the row of the case table as it is.
json with_id(const std::string& id, json change) {
  change["id"] = id;
  return change;
}

TEST_F(PluginInstall, LibraryWhileSignedOutIsNullWithoutTheCatalog) {
  Result<json> library = assemble_library(services);
  ASSERT_TRUE(library);
  EXPECT_EQ(*library, nullptr);
  EXPECT_TRUE(requests_to("/catalog").empty());
}

TEST_F(PluginInstall, LibraryShowsTheCatalogWithWhatIsInstalled) {
  sign_in();
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "3.0.1"));
  Result<json> library = assemble_library(services);
  ASSERT_TRUE(library) << library.error().message();
  EXPECT_EQ((*library)["me"]["email"], "demo@tavilab.test");
  auto pelmar = *find_plugin(*library, "pelmar");
  EXPECT_EQ(pelmar["installed"]["version"], "3.0.1");
  EXPECT_TRUE(pelmar["formats"]["vst3"]["sha256"].is_string());
  // Zorvel has no Windows format, so its formats come out as an empty object; install_plugin
  // answers such a record with no-win. A null installed, as for Vantor, means that no bundle with
  // its id was found.
  EXPECT_EQ((*find_plugin(*library, "zorvel"))["formats"], json::object());
  EXPECT_EQ((*find_plugin(*library, "vantor"))["installed"], nullptr);
}

TEST_F(PluginInstall, InstallsWithEveryProgressStep) {
  sign_in();
  Result<json> answer = install_plugin(services, "pelmar");
  ASSERT_TRUE(answer) << answer.error().message();
  EXPECT_EQ(*answer, nullptr);
  // The download fills 0 to 90, and 93, 96 and 100 mark the steps after it. This archive is small
  // enough to show no percent in between.
  EXPECT_EQ(install_percents("pelmar"), (std::vector<std::int64_t>{0, 90, 93, 96, 100}));
  EXPECT_EQ(events_named("progress").front().dump(), R"({"id":"pelmar","pct":0})");
  InstalledMap installed = scan_installed_versions();
  EXPECT_EQ(installed.at("com.quillonfox.pelmar").dump(),
            json({{"formats", {{"vst3", (folders.maker() / "Pelmar.vst3").string()}}}, {"version", "3.0.2"}}).dump());
  EXPECT_TRUE(work_folders_left().empty());
  EXPECT_TRUE(elevation.requests.empty());
  // The archive is fetched without the authorization header, so the sign-in isn't sent to an
  // address taken from a catalog record.
  EXPECT_FALSE(requests_to("/downloads/pelmar-3.0.2.zip").at(0)["headers"].contains("authorization"));
}

TEST_F(PluginInstall, ProgressOfALargerArchiveClimbsOnceThroughEachPercent) {
  sign_in();
  change_plugin({{"id", "vantor"}, {"megabytes", 2}});
  ASSERT_TRUE(install_plugin(services, "vantor"));
  std::vector<std::int64_t> percents = install_percents("vantor");
  // 0, 90, 93, 96 and 100 make five, so a sixth proves that at least one more percent was reported
  // during the download.
  ASSERT_GE(percents.size(), 6u);
  EXPECT_EQ(percents.front(), 0);
  EXPECT_EQ(std::vector<std::int64_t>(percents.end() - 4, percents.end()), (std::vector<std::int64_t>{90, 93, 96, 100}));
  // Starts at 2 because the first two values may both be 0: the opening event and the first
  // percent of the download. The bound below counts the same way: 1 opening event, 91 values from
  // 0 to 90 and 3 later steps, 95 in all.
  for (std::size_t i = 2; i < percents.size(); ++i) EXPECT_LT(percents[i - 1], percents[i]);
  EXPECT_LE(percents.size(), 1u + 91u + 3u);
}

TEST_F(PluginInstall, AnUpdateReplacesEveryOlderCopy) {
  sign_in();
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "3.0.1"));
  // The file name and folder differ, but the module name Pelmar gives both copies the id
  // com.quillonfox.pelmar, and the update goes by that. If this copy stayed, the library would go
  // on showing 2.0, since the scan reports the lowest version of an id.
  write_bundle(folders.vst3() / "Old" / "Pelmar 2.vst3", module_info_json("Pelmar", "2.0"));
  change_plugin({{"id", "pelmar"}, {"version", "3.1.0"}});
  ASSERT_TRUE(install_plugin(services, "pelmar"));
  std::vector<InstalledBundle> bundles = installed_bundles();
  ASSERT_EQ(bundles.size(), 1u);
  EXPECT_EQ(bundles[0].path, folders.maker() / "Pelmar.vst3");
  EXPECT_EQ(bundles[0].version, "3.1.0");
}

TEST_F(PluginInstall, FindsABundleOneFolderDownPastMacResources) {
  sign_in();
  ASSERT_TRUE(install_plugin(services, "quellin"));
  // The folder that wraps the bundle in the archive isn't carried over: the bundle lands directly
  // in the maker's folder.
  EXPECT_EQ(scan_installed_versions().at("com.quillonfox.quellin")["formats"]["vst3"],
            (folders.maker() / "Quellin.vst3").string());
}

TEST_F(PluginInstall, InstallsAnArchivePackedByBsdtar) {
  sign_in();
  // Only the packer differs from the test before, so the same result shows that unpacking doesn't
  // depend on one tool's way of writing archives.
  change_plugin({{"id", "quellin"}, {"packer", "bsdtar"}});
  Result<json> answer = install_plugin(services, "quellin");
  ASSERT_TRUE(answer) << answer.error().message();
  EXPECT_EQ(scan_installed_versions().at("com.quillonfox.quellin")["formats"]["vst3"],
            (folders.maker() / "Quellin.vst3").string());
}

TEST_F(PluginInstall, RecordsThatCannotBeInstalled) {
  // A null change leaves the catalog as served. Each refusal comes before the first progress event
  // and before the archive is requested, so there is nothing to undo.
  struct Case {
    const char* what;
    std::string id;
    json change;
    HubError error;
  } cases[] = {
      {"unknown", "nothing", json(), HubError("Unknown plugin")},
      {"not for Windows", "zorvel", json(), HubError("Zorvel isn’t out for Windows yet.", "no-win")},
      {"no address", "pelmar", {{"url", 5}}, HubError("No download for Pelmar")},
      {"empty digest", "pelmar", {{"sha256", ""}},
       HubError("Pelmar can’t be checked, so it wasn’t installed. Write to support@tavilab.com.", "sha256")},
  };
  for (const auto& [what, id, change, error] : cases) {
    service().reset();
    sign_in();
    if (!change.is_null()) change_plugin(with_id(id, change));
    // From here on, events holds only what this install sends.
    events.clear();
    Result<json> answer = install_plugin(services, id);
    ASSERT_FALSE(answer) << what;
    EXPECT_EQ(answer.error(), error) << what;
    EXPECT_TRUE(events.empty()) << what;
    EXPECT_TRUE(requests_to("/downloads/pelmar-3.0.2.zip").empty()) << what;
  }
  EXPECT_TRUE(work_folders_left().empty());
}

TEST_F(PluginInstall, SignedOutInstallIsAnUnknownPlugin) {
  Result<json> answer = install_plugin(services, "pelmar");
  ASSERT_FALSE(answer);
  // Signed out, the library is null and has no plugins, so a valid id is answered like a wrong
  // one.
  EXPECT_EQ(answer.error(), HubError("Unknown plugin"));
}

TEST_F(PluginInstall, FailedDownloadsPlaceNothingAndLeaveNoWorkFolder) {
  const std::string download = "/downloads/pelmar-3.0.2.zip";
  // rule makes the service fail a request and change alters the catalog record; null leaves that
  // side alone. The two size rows belong together: the declared total is held against the limit of
  // 2 GB, and that bounds the space used only if no entry may unpack to more than it declares. A
  // link is refused because a later entry written through it would land wherever it points.
  struct Case {
    const char* what;
    json rule;
    json change;
    HubError error;
  } cases[] = {
      {"cut off", {{"path", download}, {"cut", true}}, json(),
       HubError("Can’t reach Tavilab. Check your connection.", "offline")},
      {"not found", {{"path", download}, {"status", 404}}, json(), HubError("Download failed (404)", "http-404")},
      {"wrong digest", json(), {{"sha256", std::string(64, '0')}},
       HubError("Pelmar VST3 download is damaged. Try again.", "sha256")},
      {"digest with a trailing line break", json(), {{"sha256", "x\n"}},
       HubError("Pelmar VST3 download is damaged. Try again.", "sha256")},
      {"no answer", json(), {{"url", "https://127.0.0.1:1/pelmar.zip"}},
       HubError("Can’t reach Tavilab. Check your connection.", "offline")},
      {"not an address", json(), {{"url", ""}}, HubError("Can’t reach Tavilab. Check your connection.", "offline")},
      {"an entry leading outside", json(), {{"archive", "outside"}},
       HubError("The archive entry ../../outside.txt leads outside its folder")},
      {"an absolute entry", json(), {{"archive", "absolute"}},
       HubError("The archive entry /tmp/tavi-absolute.txt leads outside its folder")},
      {"a link", json(), {{"archive", "link"}}, HubError("The archive entry Evil.vst3/Contents/link is a link")},
      {"an entry larger than it says", json(), {{"archive", "larger"}},
       HubError("The archive entry Evil.vst3/Contents/x86_64-win/Evil.vst3 is larger than the archive says")},
      {"declared sizes beyond the limit", json(), {{"archive", "huge"}},
       HubError("The archive would unpack to 3.8 GB, more than the Hub’s limit of 2 GB")},
  };
  for (const auto& [what, rule, change, error] : cases) {
    service().reset();
    sign_in();
    if (!rule.is_null()) service().fail(rule);
    if (!change.is_null()) change_plugin(with_id("pelmar", change));
    events.clear();
    Result<json> answer = install_plugin(services, "pelmar");
    ASSERT_FALSE(answer) << what;
    EXPECT_EQ(answer.error(), error) << what;
    EXPECT_TRUE(installed_bundles().empty()) << what;
    EXPECT_TRUE(work_folders_left().empty()) << what;
    // From an unpacking folder two levels below the temp folder, ../../outside.txt would land
    // here.
    EXPECT_FALSE(fs::exists(folders.temp() / "outside.txt")) << what;
    std::vector<std::int64_t> percents = install_percents("pelmar");
    // No percent above 90 means that none of the steps after the download was reported, even where
    // the archive itself was at fault.
    EXPECT_TRUE(std::none_of(percents.begin(), percents.end(), [](std::int64_t p) { return p > 90; })) << what;
  }
  EXPECT_FALSE(fs::exists("/tmp/tavi-absolute.txt"));
}

TEST_F(PluginInstall, UninstallTakesEveryCopyAwayEvenOffline) {
  write_bundle(folders.maker() / "Pelmar.vst3", module_info_json("Pelmar", "3.0.1"));
  write_bundle(folders.vst3() / "Pelmar.vst3", module_info_json("Pelmar", "3.0.0"));
  write_bundle(folders.maker() / "Vantor.vst3", module_info_json("Vantor", "1"));
  // The account request fails with 500, and the removal has to work regardless.
  service().fail({{"path", "/me"}, {"status", 500}});
  sign_in();
  Result<json> answer = uninstall_plugin(services, "pelmar");
  ASSERT_TRUE(answer) << answer.error().message();
  // The answer counts the bundles removed: both Pelmar copies, whatever their folder and version,
  // while Vantor stays. Removing again gives 0 and is not an error.
  EXPECT_EQ(*answer, 2);
  EXPECT_EQ(installed_bundles().size(), 1u);
  EXPECT_EQ(*uninstall_plugin(services, "pelmar"), 0);
}

TEST_F(PluginInstall, UninstallUsesTheCatalogsBundleId) {
  sign_in();
  // The module name Brintle 35 gives the id com.quillonfox.brintle35; the space in the file name
  // plays no part in the match.
  write_bundle(folders.maker() / "Brintle 35.vst3", module_info_json("Brintle 35", "1.0"));
  EXPECT_EQ(*uninstall_plugin(services, "brintle35"), 1);
}

TEST_F(PluginInstall, CallsAreRowsOfTheCallTable) {
  CallTable calls;
  add_plugin_calls(calls, services);
  sign_in();
  // The calls build on each other: the library shows 3.0.2 because of this install, and the
  // uninstall then counts the one copy it placed. Index 2 is Pelmar's place in the served catalog.
  Result<json> installed = calls.dispatch_call("install", {"pelmar", json::object()});
  ASSERT_TRUE(installed) << installed.error().message();
  EXPECT_EQ(calls.dispatch_call("library", {})->at("plugins")[2]["installed"]["version"], "3.0.2");
  EXPECT_EQ(*calls.dispatch_call("uninstall", {"pelmar"}), 1);
  EXPECT_EQ(calls.dispatch_call("uninstall", {7}).value(), 0) << "a mistyped id is the empty text";
  EXPECT_EQ(calls.dispatch_call("hubUpdate", {})->at("version"), "1.2.0");
  EXPECT_TRUE(calls.dispatch_call("hubInstall", {}));
  EXPECT_EQ(installers_started.size(), 1u);
}

TEST_F(PluginInstall, WorkFolderNames) {
  fs::path first = new_work_folder_path(), second = new_work_folder_path();
  EXPECT_EQ(first.parent_path(), folders.temp());
  EXPECT_NE(first, second);
  std::string name = first.filename();
  // A name is tavi-hub-, 9 characters, and 16 lower-case hex digits. Two calls must give different
  // names, or two installs would unpack into the same folder.
  ASSERT_EQ(name.size(), 9u + 16u);
  EXPECT_TRUE(name.starts_with("tavi-hub-"));
  EXPECT_EQ(name.find_first_not_of("0123456789abcdef", 9), std::string::npos);
}

}  // namespace
}  // namespace tavi::testing
