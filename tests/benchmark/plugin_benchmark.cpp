// Plug-in benchmarks against the local service; prints numbers, never fails on them.
//   plugin_benchmark install <megabytes>   the hub's install of an archive of that size,
//                                          beside curl -o, sha256sum, unzip and cp -r
//   plugin_benchmark library <bundles>     a "library" call with that many bundles installed

#include "local_service.h"
#include "plugins/library.h"
#include "plugins/plugin_install.h"
#include "plugins/plugin_services.h"
#include "service/session_token_store.h"
#include "shell.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;
using tavi::testing::FakeSecretStore;
using tavi::testing::LocalService;
using tavi::testing::TemporaryFolder;
using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
long status_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  return -1;
}

// Starts a new peak-memory figure from the present one.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double timed_command(const std::string& command) {
  auto start = Clock::now();
  if (std::system(command.c_str()) != 0) std::cerr << "failed: " << command << "\n";
  return seconds_since(start);
}

std::string shell_word(const fs::path& path) { return "'" + path.string() + "'"; }

struct Bench {
  LocalService service;
  TemporaryFolder folder;
  FakeSecretStore store;
  tavi::SessionTokenStore tokens{store};
  tavi::Api api{service.client(), service.api(), tokens};
  struct NoElevation : tavi::platform::ElevatedRunner {
    tavi::platform::OsResult<int> run_and_wait(const fs::path&, const std::vector<std::string>&) override {
      return tavi::platform::OsError{1, "no elevation in benchmarks"};
    }
  } elevation;
  struct NoTimers : tavi::Runtime {
    void spawn(Task) override {}
    void after(tavi::Seconds, Task) override {}
    Clock::time_point now() override { return Clock::now(); }
  } runtime;
  tavi::PluginServices services{api,
                                service.client(),
                                service.site(),
                                "127.0.0.1",
                                [](const std::string&, const nlohmann::json&) {},
                                elevation,
                                tavi::platform::move_to_trash,
                                [](const fs::path&, const std::string&) -> tavi::platform::OsStatus { return tavi::platform::Done{}; },
                                runtime,
                                [](int) {}};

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

int install_benchmark(int megabytes) {
  Bench bench;
  nlohmann::json record = bench.service.control("plugin", nlohmann::json{{"id", "vantor"}, {"megabytes", megabytes}});
  const std::string url = record["url"];
  const fs::path tools = bench.folder.path() / "tools";
  fs::create_directories(tools / "target");

  // The same work with the usual tools: download, digest, unpack, copy into place.
  const fs::path zip = tools / "vst3.zip";
  double curl = timed_command("curl -s --cacert " + shell_word(bench.service.ca()) + " -o " + shell_word(zip) + " " + url);
  double sha = timed_command("sha256sum " + shell_word(zip) + " >/dev/null");
  double unzip = timed_command("unzip -q " + shell_word(zip) + " -d " + shell_word(tools / "vst3"));
  double copy = timed_command("cp -r " + shell_word(tools / "vst3" / "Vantor.vst3") + " " + shell_word(tools / "target"));
  double tools_total = curl + sha + unzip + copy;

  long idle_kib = status_kib("VmRSS");
  reset_peak_memory();
  auto start = Clock::now();
  tavi::Result<nlohmann::json> installed = tavi::install_plugin(bench.services, "vantor");
  double hub = seconds_since(start);
  long peak_kib = status_kib("VmHWM");
  if (!installed) {
    std::cerr << "install failed: " << installed.error().message() << "\n";
    return 1;
  }

  std::printf("install of a %d MB archive (%lld bytes)\n", megabytes, static_cast<long long>(record["size"]));
  std::printf("  curl -o %.2f s, sha256sum %.2f s, unzip %.2f s, cp -r %.2f s: together %.2f s\n", curl, sha, unzip,
              copy, tools_total);
  std::printf("  the hub's install: %.2f s, ratio %.2f (goal: at most 1.15)\n", hub, hub / tools_total);
  std::printf("  memory: idle %.1f MiB, peak during the install %.1f MiB, %.1f MiB above idle (goal: under 32)\n",
              idle_kib / 1024.0, peak_kib / 1024.0, (peak_kib - idle_kib) / 1024.0);
  return 0;
}

int library_benchmark(int bundles) {
  Bench bench;
  for (int i = 0; i < bundles; ++i) {
    const fs::path bundle = bench.vst3() / "Tavilab" / ("Plugin " + std::to_string(i) + ".vst3");
    fs::create_directories(bundle / "Contents" / "Resources");
    std::ofstream(bundle / "Contents" / "Resources" / "moduleinfo.json")
        << R"({"Name": "Plugin )" << i << R"(", "Version": "1.0.)" << i
        << R"(", "Factory Info": {"Vendor": "QUILLON FOX", "URL": "https://tavilab.com",},})";
  }
  tavi::Result<nlohmann::json> warm = tavi::assemble_library(bench.services);
  if (!warm) {
    std::cerr << "library failed: " << warm.error().message() << "\n";
    return 1;
  }
  constexpr int rounds = 10;
  auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) (void)tavi::assemble_library(bench.services);
  double each = seconds_since(start) / rounds;
  auto scan_start = Clock::now();
  for (int i = 0; i < rounds; ++i) (void)tavi::scan_installed_versions();
  double scan = seconds_since(scan_start) / rounds;
  std::printf("library call with %d bundles installed: %.1f ms (the folder scan alone: %.1f ms)\n", bundles,
              each * 1000, scan * 1000);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  const int amount = argc > 2 ? std::atoi(argv[2]) : 0;
  if (what == "install" && amount > 0) return install_benchmark(amount);
  if (what == "library" && amount > 0) return library_benchmark(amount);
  std::cerr << "usage: plugin_benchmark install <megabytes> | library <bundles>\n";
  return 2;
}
