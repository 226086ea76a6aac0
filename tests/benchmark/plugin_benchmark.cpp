// Plug-in benchmarks against the local service; prints numbers, never fails on them.
//   plugin_benchmark install <megabytes> [runs]  the hub's install of an archive of that
//                                                size, phase by phase, beside the fast tools
//   plugin_benchmark unpack <megabytes> [runs]   unpacking an archive of that size, its
//                                                entry stored and deflated, beside bsdtar
//   plugin_benchmark library <bundles>           a "library" call with that many bundles

#include "install_benchmark.h"
#include "plugin_bench.h"
#include "plugins/library.h"
#include "unpack_benchmark.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace {

using namespace tavi::bench;

int library_benchmark(int bundles) {
  Bench bench;
  for (int i = 0; i < bundles; ++i) {
    const fs::path bundle = bench.vst3() / "Tavilab" / ("Plugin " + std::to_string(i) + ".vst3");
    fs::create_directories(bundle / "Contents" / "Resources");
    // Bundle 3 gets the name "Plugin 3" and version "1.0.3". The commas before the closing braces
    // are deliberate, since strict JSON refuses them and the reader has to cope. The temporary
    // stream closes at the end of the statement, so the file is complete before the scan.
    std::ofstream(bundle / "Contents" / "Resources" / "moduleinfo.json")
        << R"({"Name": "Plugin )" << i << R"(", "Version": "1.0.)" << i
        << R"(", "Factory Info": {"Vendor": "QUILLON FOX", "URL": "https://tavilab.com",},})";
  }
  // This first call is not timed: it shows that the library can be assembled at all and keeps
  // first-call costs out of the average.
  tavi::Result<nlohmann::json> warm = tavi::assemble_library(bench.services);
  if (!warm) {
    std::cerr << "library failed: " << warm.error().message() << "\n";
    return 1;
  }
  constexpr int rounds = 10;
  auto start = Clock::now();
  for (int i = 0; i < rounds; ++i) (void)tavi::assemble_library(bench.services);
  double each = seconds_since(start) / rounds;
  // The scan gets its own loop with the same number of rounds, so its average can be set against
  // that of the whole call.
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
  const int runs = argc > 3 ? std::atoi(argv[3]) : 3;
  if (what == "install" && amount > 0 && runs > 0) return install_benchmark(amount, runs);
  if (what == "unpack" && amount > 0 && runs > 0) return unpack_benchmark(amount, runs);
  if (what == "library" && amount > 0) return library_benchmark(amount);
  std::cerr << "usage: plugin_benchmark install <megabytes> [runs] | unpack <megabytes> [runs] | library <bundles>\n";
  return 2;
}
