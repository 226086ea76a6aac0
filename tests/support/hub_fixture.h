/*
 * Gives each test a complete HubApp whose surroundings are fakes it can inspect. services()
 * connects the hub's callbacks to the counters and lists in system and its folders to a temporary
 * one, and start() builds the hub and sets it up. After that, call() and data() send page calls
 * and run the tasks due now, so start() has to come first.
 */
#pragma once

// A hub over the recording window host, the manual clock and a settings folder of its own.
#include "app/hub_app.h"
#include "fake_host.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace tavi::testing_fakes {

// The script the main page enters by, as the hub sends it when the main window shows.
inline constexpr const char* hub_enter = "window.hubEnter && hubEnter(false)";

class TemporaryFolder {
public:
  TemporaryFolder() {
    std::random_device random;
    // Two random numbers in the name keep test processes that run at the same time out of each
    // other's folders.
    path_ = std::filesystem::temp_directory_path() /
            ("tavi-test-" + std::to_string(random()) + std::to_string(random()));
    std::filesystem::create_directories(path_);
  }
  ~TemporaryFolder() {
    std::error_code ignored;
    // The overload with an error code does not throw on a file system error, which in a destructor
    // would end the program.
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

private:
  std::filesystem::path path_;
};

struct FakeSystem {
  std::vector<std::string> opened;
  std::vector<std::string> links;
  bool login_on = false;
  bool refuse_login = false;
  int marker_holds = 0;
  int registrations = 0;
};

class HubFixture : public testing::Test {
protected:
  RecordingWindowHost host;
  ManualRuntime runtime;
  TemporaryFolder folder;
  FakeSystem system;
  // Declared last and so destroyed first, while the host, the runtime and the state its callbacks
  // reach are still there.
  std::unique_ptr<HubApp> app;

  std::filesystem::path settings_file() const {
    return folder.path() / "config" / "Tavilab Hub" / "settings.json";
  }
  void write_settings(const std::string& text) {
    std::filesystem::create_directories(settings_file().parent_path());
    std::ofstream(settings_file(), std::ios::binary) << text;
  }
  std::string read_settings() const {
    // A file that does not exist reads as an empty string.
    std::ifstream in(settings_file(), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  HubServices services() {
    HubServices s;
    s.hold_instance_marker = [this] { ++system.marker_holds; };
    s.register_program = [this] { ++system.registrations; };
    s.shell_open = [this](const std::string& target) { system.opened.push_back(target); };
    s.open_at_login.enabled = [this] { return system.login_on; };
    // The refusal is looked up at each call, so a test can switch it on after start(); a refused
    // change leaves login_on as it was.
    s.open_at_login.set = [this](bool on) -> platform::OsStatus {
      if (system.refuse_login) return platform::OsError{13, "Permission denied (os error 13)"};
      system.login_on = on;
      return platform::Done{};
    };
    s.settings_base = folder.path() / "config";
    s.vst3_root = [this] { return folder.path() / "vst3"; };
    s.maker_folder = [this] { return folder.path() / "vst3" / "Tavilab"; };
    s.api_base_url = [] { return std::string("https://api.example.test"); };
    s.handle_deep_link = [this](std::string link) {
      system.links.push_back(link);
      app->show_main_window();
    };
    return s;
  }

  // Builds the hub and runs its set-up, as a start with these options does.
  void start(bool hidden = false, std::optional<std::string> link = std::nullopt) {
    // app is set before setup_app runs, because the deep link callback uses it and a link may come
    // in with the set-up.
    app = std::make_unique<HubApp>(host, runtime, services(), hidden);
    ASSERT_TRUE(app->setup_app(std::move(link), hidden).ok());
  }

  // One page call through the command "hub", answered once the runtime has run it.
  std::string call(const std::string& name, nlohmann::json args = nlohmann::json::array()) {
    // Stays as the result if the command has not answered once the tasks due at the current time
    // have run; the clock does not move on to later ones.
    std::string answer = "(no answer)";
    nlohmann::json invocation = {{"call", name}, {"args", std::move(args)}};
    app->handle_invoke("hub", invocation.dump(), [&](bool resolved, std::string text) {
      answer = resolved ? text : "rejected: " + text;
    });
    runtime.run_pending();
    return answer;
  }
  nlohmann::json data(const std::string& name, nlohmann::json args = nlohmann::json::array()) {
    // Text such as "(no answer)" or "rejected: ..." is not JSON, so parse throws and the test
    // fails here.
    nlohmann::json answer = nlohmann::json::parse(call(name, std::move(args)));
    EXPECT_EQ(answer["ok"], true) << answer;
    return answer["data"];
  }
};

}  // namespace tavi::testing_fakes
