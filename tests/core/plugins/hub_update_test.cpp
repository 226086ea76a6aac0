/*
 * Runs the Hub's own update against a local test service: the check that offers a release, and the
 * install that downloads its setup, verifies the digest, starts it and schedules the exit. Tests
 * alter the served release or make a request fail, then read the effects the fixture records:
 * progress events, installers started, exits and files in the update folder. Loops over several
 * releases reset the service before each one, so a change doesn't carry over to the next.
 */
#include "plugin_calls_fixture.h"
#include "plugins/hub_update.h"

namespace tavi::testing {
namespace {

using nlohmann::json;

class HubUpdate : public PluginCallTest {
protected:
  fs::path update_folder() { return folders.temp() / "tavi-hub-update"; }

  // Payloads are compared as text. nlohmann::json sorts object keys, so pct comes before phase
  // whatever order they were set in.
  std::vector<std::string> hub_progress() {
    std::vector<std::string> steps;
    for (const json& payload : events_named("hubProgress")) steps.push_back(payload.dump());
    return steps;
  }
};

TEST_F(HubUpdate, OffersOnlyANewerReleaseWithAnHttpsPage) {
  Result<json> offered = check_hub_update(services);
  ASSERT_TRUE(offered) << offered.error().message();
  EXPECT_EQ((*offered)["version"], "1.2.0");
  EXPECT_TRUE((*offered)["setup"].is_object()) << "passed on whole";

  for (const json& change : {json{{"version", "1.1.5"}}, json{{"version", "1.1.5.0"}}, json{{"version", "1.0.9"}},
                             json{{"version", 120}}, json{{"url", "HTTPS://tavilab.com/download"}},
                             json{{"url", "http://tavilab.com/download"}}}) {
    service().reset();
    change_hub_release(change);
    Result<json> answer = check_hub_update(services);
    ASSERT_TRUE(answer) << change.dump();
    EXPECT_EQ(*answer, nullptr) << change.dump();
  }
}

TEST_F(HubUpdate, FailureOfTheCheckIsPassedOn) {
  service().fail({{"path", "/hub"}, {"status", 503}});
  Result<json> answer = check_hub_update(services);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error().code(), "http-503");
}

TEST_F(HubUpdate, DownloadsChecksAndStartsTheInstallerThenEnds) {
  Result<json> answer = install_hub_update(services);
  ASSERT_TRUE(answer) << answer.error().message();
  EXPECT_EQ(*answer, nullptr);

  const fs::path installer = update_folder() / "Tavilab-Hub-1.2.0-setup.exe";
  ASSERT_EQ(installers_started.size(), 1u);
  EXPECT_EQ(installers_started[0], std::make_pair(installer, std::string("/P /UPDATE /R")));
  EXPECT_TRUE(read_file(installer).starts_with("#!/bin/sh"));
  // The percentage stops at 99 while downloading; 100 belongs to the install phase.
  EXPECT_EQ(hub_progress(), (std::vector<std::string>{R"({"pct":0,"phase":"download"})",
                                                      R"({"pct":99,"phase":"download"})",
                                                      R"({"pct":100,"phase":"install"})"}));
  // The call answers first and the exit follows: code 0 is due 0.4 s later on the fixture's clock,
  // so at 0.399 there must be none yet.
  runtime.run_until(0.399);
  EXPECT_TRUE(exits.empty()) << "not before 0.4 s";
  runtime.run_until(0.4);
  EXPECT_EQ(exits, std::vector<int>{0});
}

TEST_F(HubUpdate, StaleFilesOfAnEarlierAttemptGo) {
  write_file(update_folder() / "Tavilab-Hub-0.9-setup.exe", "old");
  ASSERT_TRUE(install_hub_update(services));
  EXPECT_FALSE(fs::exists(update_folder() / "Tavilab-Hub-0.9-setup.exe"));
}

TEST_F(HubUpdate, PackagesThatAreNotInstalledLeaveTheFolderAlone) {
  const HubError no_package("This update can’t be installed from the Hub. Get it at 127.0.0.1/download.", "no-pkg");
  struct Case {
    const char* what;
    json change;
    HubError error;
  } cases[] = {
      {"up to date", {{"version", "1.1.5"}}, HubError("The Hub is up to date", "current")},
      {"no package", {{"setup", nullptr}}, no_package},
      {"empty digest", {{"setup", {{"sha256", ""}}}}, no_package},
      {"plain http", {{"setup", {{"url", "http://127.0.0.1/setup.exe"}}}}, no_package},
      {"another host", {{"setup", {{"url", "https://localhost/setup.exe"}}}}, no_package},
      {"a host ending like the site's", {{"setup", {{"url", "https://x127.0.0.1/setup.exe"}}}}, no_package},
  };
  write_file(update_folder() / "earlier.exe", "kept");
  for (const auto& [what, change, error] : cases) {
    service().reset();
    change_hub_release(change);
    Result<json> answer = install_hub_update(services);
    ASSERT_FALSE(answer) << what;
    EXPECT_EQ(answer.error(), error) << what;
    EXPECT_TRUE(fs::exists(update_folder() / "earlier.exe")) << what;
    EXPECT_TRUE(events.empty()) << what;
  }
  EXPECT_TRUE(installers_started.empty());
}

TEST_F(HubUpdate, TheInstallerComesFromTheHostThatWasChecked) {
  CountingListener other;  // the host an address might smuggle past the check
  services.site_host = "localhost";
  const std::string site = "localhost:" + std::to_string(service().port());
  const std::string o = other.address();
  const std::string cases[] = {
      "https://localhost\\@" + o + "/setup.exe",
      "https://" + site + "\\@" + o + "/setup.exe",
      "https://localhost:443\\@" + o + "/setup.exe",
      "https://localhost%5C@" + o + "/setup.exe",
      "https://localhost\\\\@" + o + "/setup.exe",
      "https://www.localhost\\@" + o + "/setup.exe",
      "https://local\thost\\@" + o + "/setup.exe",
      "https://localhost\n\\@" + o + "/setup.exe",
      "https://localhost:4\t43\\@" + o + "/setup.exe",
      "  https://localhost\\@" + o + "/setup.exe  ",
      "https://localhost@" + o + "/setup.exe",
      "https://" + o + "@" + site + "/downloads/Tavilab-Hub-1.2.0-setup.exe",
  };
  // The last row has the site itself after the @ and a path the service does serve, and it must
  // fail as well.
  for (const std::string& address : cases) {
    service().reset();
    change_hub_release({{"setup", {{"url", address}}}});
    int connections_before = other.connections();
    Result<json> answer = install_hub_update(services);
    EXPECT_FALSE(answer) << address;
    EXPECT_EQ(other.connections(), connections_before) << address;
  }
  EXPECT_EQ(other.connections(), 0);
  EXPECT_TRUE(installers_started.empty());
}

TEST_F(HubUpdate, ADamagedDownloadIsDeleted) {
  change_hub_release({{"setup", {{"sha256", std::string(64, 'A')}}}});
  Result<json> answer = install_hub_update(services);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), HubError("The update download is damaged. Try again.", "sha256"));
  // fs::is_empty throws for a path that doesn't exist, so the folder itself has to remain; only
  // the download goes.
  EXPECT_TRUE(fs::is_empty(update_folder()));
  EXPECT_TRUE(installers_started.empty());
}

TEST_F(HubUpdate, AnUpperCaseDigestMatches) {
  json setup = check_hub_update(services)->at("setup");
  std::string digest = setup["sha256"];
  std::transform(digest.begin(), digest.end(), digest.begin(), ::toupper);
  // Digests compare without regard to case. The size only feeds the percentage, so a wrong one
  // doesn't make the install fail.
  change_hub_release({{"setup", {{"sha256", digest}, {"size", 0}}}});
  ASSERT_TRUE(install_hub_update(services));
  EXPECT_EQ(hub_progress().at(1), R"({"pct":99,"phase":"download"})") << "a size of 0 counts 1 byte";
}

TEST_F(HubUpdate, ADeclinedPromptIsCancelledAndTheHubStays) {
  installer_start_fails = true;
  Result<json> answer = install_hub_update(services);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), HubError("Update cancelled", "cancelled"));
  EXPECT_TRUE(fs::exists(update_folder() / "Tavilab-Hub-1.2.0-setup.exe"));
  // Nothing pending means that no exit was scheduled; that waits until the installer has really
  // started. The verified file stays in the folder.
  EXPECT_EQ(runtime.pending(), 0u);
}

TEST_F(HubUpdate, ADownloadThatFails) {
  service().fail({{"path", "/downloads/Tavilab-Hub-1.2.0-setup.exe"}, {"status", 404}});
  Result<json> answer = install_hub_update(services);
  ASSERT_FALSE(answer);
  EXPECT_EQ(answer.error(), HubError("Download failed (404)", "http-404"));
  EXPECT_TRUE(fs::is_empty(update_folder()));
}

}  // namespace
}  // namespace tavi::testing
