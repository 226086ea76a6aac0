/*
 * Builds a PluginServices whose callbacks append to members of the fixture, so a test makes a call
 * and then reads what was emitted, started or ended. Requests go through the base fixture's client
 * to the local service, whose answers change_plugin and change_hub_release can alter beforehand.
 * The event list is guarded by a mutex; the other records are plain vectors. Member order carries
 * the set-up: folders and variables come first, the services last.
 */
#pragma once

// The library, plug-in and hub-update calls against the local service, with a VST3 folder,
// a temporary folder and a Trash of the test's own, and the hub's hooks recorded.

#include "fake_host.h"
#include "plugin_fixture.h"
#include "plugins/plugin_services.h"
#include "service_fixture.h"
#include "shell.h"

#include <cerrno>
#include <mutex>

namespace tavi::testing {

// Runs nothing: it keeps the arguments, drops the program's path and answers ECANCELED, as if the
// user had declined.
struct RecordingElevation : platform::ElevatedRunner {
  platform::OsResult<int> run_and_wait(const fs::path&, const std::vector<std::string>& args) override {
    requests.push_back(args);
    return platform::OsError{ECANCELED, "declined"};
  }
  std::vector<std::vector<std::string>> requests;
};

class PluginCallTest : public ServiceTest {
protected:
  void SetUp() override {
    ServiceTest::SetUp();
    fs::create_directories(data_home.path());
  }

  // Puts a token straight into the store that api was built with; without this call a test starts
  // signed out.
  void sign_in() { tokens.save(service().session_token("demo@tavilab.test")); }

  // Changes one plug-in of the service (tests/local_service/routes_plugins.py).
  nlohmann::json change_plugin(const nlohmann::json& change) { return service().control("plugin", change); }
  nlohmann::json change_hub_release(const nlohmann::json& change) {
    return service().control("hub-release", change);
  }

  std::vector<nlohmann::json> events_named(const std::string& name) {
    std::lock_guard lock(events_mutex);
    std::vector<nlohmann::json> found;
    for (const auto& [event, payload] : events) {
      if (event == name) found.push_back(payload);
    }
    return found;
  }

  // Expects each progress event so far to carry this id, so it suits a test with a single install.
  // A percentage under another id fails the test but is still returned.
  std::vector<std::int64_t> install_percents(const std::string& id) {
    std::vector<std::int64_t> percents;
    for (const nlohmann::json& payload : events_named("progress")) {
      EXPECT_EQ(payload["id"], id);
      percents.push_back(payload["pct"]);
    }
    return percents;
  }

  std::vector<std::string> work_folders_left() {
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folders.temp())) {
      // The prefix matters: data_home is made once TMPDIR already points at this folder, so its
      // own tavi-test- folder lies here too.
      if (entry.path().filename().string().starts_with("tavi-hub-")) left.push_back(entry.path().filename());
    }
    return left;
  }

  PluginFolders folders;
  TempFolder data_home;
  // Must follow data_home, whose path it reads when constructed.
  ScopedVariable data_home_variable{"XDG_DATA_HOME", data_home.path().string()};
  RecordingElevation elevation;

  std::mutex events_mutex;
  std::vector<std::pair<std::string, nlohmann::json>> events;
  std::vector<std::pair<fs::path, std::string>> installers_started;
  bool installer_start_fails = false;
  testing_fakes::ManualRuntime runtime;
  std::vector<int> exits;

  // Declared last, so it is built when the folders and variables are in place and destroyed while
  // the members its hooks write to still exist.
  PluginServices services{
      api,
      service().client(),
      service().site(),
      "127.0.0.1",
      [this](const std::string& event, const nlohmann::json& payload) {
        std::lock_guard lock(events_mutex);
        events.emplace_back(event, payload);
      },
      elevation,
      platform::move_to_trash,
      [this](const fs::path& installer, const std::string& arguments) -> platform::OsStatus {
        installers_started.emplace_back(installer, arguments);
        // The attempt is recorded before this answer, so a refused start also shows in
        // installers_started.
        if (installer_start_fails) return platform::OsError{ECANCELED, "declined"};
        return platform::Done{};
      },
      runtime,
      [this](int code) { exits.push_back(code); },
  };
};

}  // namespace tavi::testing
