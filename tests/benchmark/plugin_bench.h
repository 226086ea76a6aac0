// What the plug-in benchmarks share: the local service, a signed-in API, the hub's plug-in
// services with no elevation and no timers, and folders of their own for the VST3 folder
// and the temporary folder.
#pragma once

#include "local_service.h"
#include "plugins/plugin_services.h"
#include "service/session_token_store.h"
#include "shell.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavi::bench {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Returns the seconds the step took and drops the step's own result, so a step stores what it
// wants to keep. An exception passes through and no time is returned.
template <typename Step>
double timed(Step&& step) {
  auto start = Clock::now();
  step();
  return seconds_since(start);
}

// The quotes keep a path with spaces, such as "tools target", one word for the shell. The path
// must not hold a single quote itself.
inline std::string shell_word(const fs::path& path) { return "'" + path.string() + "'"; }

// The time includes starting the shell. A failing command is reported on stderr, but its time is
// still returned and the benchmark goes on.
inline double timed_command(const std::string& command) {
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0) std::cerr << "failed: " << command << "\n";
  return seconds_since(start);
}

// Turns a failed status into an exception such as "unpack: <message>", which the benchmarks catch
// at their outermost level.
inline void require(const Status& status, const char* what) {
  if (!status) throw std::runtime_error(std::string(what) + ": " + status.error().message());
}

// Sorts its own copy, so the caller's order stays. 4, 1, 3 gives 3, and 4, 1, 3, 2 gives 2.5. The
// list must not be empty.
inline double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// The order of the members is also the order of their construction: the store comes before the
// tokens, those before the API, and the services last, since they are built from the others.
struct Bench {
  testing::LocalService service;
  testing::TemporaryFolder folder;
  testing::FakeSecretStore store;
  SessionTokenStore tokens{store};
  Api api{service.client(), service.api(), tokens};
  // A step that asks for elevation gets an error at once instead of a prompt.
  struct NoElevation : platform::ElevatedRunner {
    platform::OsResult<int> run_and_wait(const fs::path&, const std::vector<std::string>&) override {
      return platform::OsError{1, "no elevation in benchmarks"};
    }
  } elevation;
  // Tasks handed over are dropped and never run; only the clock is real.
  struct NoTimers : Runtime {
    void spawn(Task) override {}
    void after(Seconds, Task) override {}
    Clock::time_point now() override { return Clock::now(); }
  } runtime;
  PluginServices services{api,
                          service.client(),
                          service.site(),
                          "127.0.0.1",
                          [](const std::string&, const nlohmann::json&) {},
                          elevation,
                          platform::move_to_trash,
                          [](const fs::path&, const std::string&) -> platform::OsStatus { return platform::Done{}; },
                          runtime,
                          [](int) {}};

  // Runs after all members are built, so the folders, the environment variables and the session
  // token are in place before a benchmark makes its first call. The variables are set for the
  // whole process.
  Bench() {
    fs::create_directories(common() / "VST3");
    fs::create_directories(temp());
    ::setenv("CommonProgramW6432", common().c_str(), 1);
    ::setenv("TMPDIR", temp().c_str(), 1);
    tokens.save(service.session_token("demo@tavilab.test"));
  }
  fs::path common() const { return folder.path() / "Common Files"; }
  fs::path vst3() const { return common() / "VST3"; }
  fs::path temp() const { return folder.path() / "tmp"; }
};

}  // namespace tavi::bench
