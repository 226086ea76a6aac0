/*
 * Times the install of one plug-in archive by three routes and prints the medians side by side.
 * InstallBench sets up one service, archive record and bundle identity, and every run reuses them.
 * A run first does the work with command-line tools, then as one install call, then as single
 * phases, and fills one Run with the seconds. The two hub routes place the same bundle, so each
 * clears the earlier one first. A failed hub step throws, which ends the benchmark with exit code
 * 1 and no table.
 */
#include "install_benchmark.h"

#include "archive/archive.h"
#include "folder_job/folder_ops.h"
#include "plugin_bench.h"
#include "plugins/bundle_identity.h"
#include "plugins/download.h"
#include "plugins/library.h"
#include "plugins/placement.h"
#include "plugins/plugin_install.h"
#include "plugins/unpacked_bundle.h"
#include "plugins/vst3_scan.h"
#include "plugins/work_folders.h"

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace {

using namespace tavi::bench;

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM").
long status_kib(const std::string& field) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    // The colon keeps a field from matching a longer name that starts the same way. stol skips the
    // blanks after it and stops before the unit, so "VmHWM:   51200 kB" gives 51200.
    if (line.starts_with(field + ":")) return std::stol(line.substr(field.size() + 1));
  }
  // Reached when no line carries the field or when the file could not be opened.
  return -1;
}

// Starts a new peak-memory figure from the present one.
void reset_peak_memory() { std::ofstream("/proc/self/clear_refs") << "5"; }

double seconds_of(const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; }

// Processor seconds of this process with all its threads; child processes are not in it. The
// figures are totals since the process began, so the cost of a step is the difference of two
// readings.
struct ProcessorTime {
  double user = 0, system = 0;
  static ProcessorTime now() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return {seconds_of(usage.ru_utime), seconds_of(usage.ru_stime)};
  }
};

// One run's seconds, phase by phase.
struct Run {
  double curl = 0, openssl = 0, bsdtar = 0, cp = 0, rm = 0;  // the tools
  double download = 0, unpack = 0, place = 0, remove = 0;    // the hub's phases, one by one
  double install = 0;                                        // the page call "install"
  ProcessorTime install_processor;
  double install_kib_above_idle = 0;
  // rm stays out of the sum: 1 s, 0.5 s, 2 s and 0.5 s make 4 s however long the removal took.
  double chain() const { return curl + openssl + bsdtar + cp; }
};

class InstallBench {
 public:
  // The record made here supplies the "size", "url" and "sha256" read later. The library call also
  // happens here, outside every measured time, because phases() needs the bundle's id to place it.
  explicit InstallBench(int megabytes) {
    record_ = bench_.service.control("plugin", nlohmann::json{{"id", "vantor"}, {"megabytes", megabytes}});
    tavi::Result<nlohmann::json> library = tavi::assemble_library(bench_.services);
    if (!library) throw std::runtime_error("library: " + library.error().message());
    bundle_id_ = tavi::product_bundle_id(*tavi::find_plugin(*library, "vantor"));
  }

  long long archive_bytes() const { return record_["size"]; }

  // The order matters to the clearing: whole_install() leaves a placed bundle behind, and phases()
  // removes it before placing its own.
  Run run() {
    Run run;
    tools(run);
    whole_install(run);
    phases(run);
    return run;
  }

 private:
  // The same work with the fast tools, each on the last one's output.
  void tools(Run& run) {
    const fs::path folder = bench_.folder.path() / "tools", zip = folder / "vst3.zip";
    const fs::path unpacked = folder / "vst3", target = bench_.folder.path() / "tools target";
    fs::create_directories(unpacked);
    // The target has to exist before cp runs: cp -r then puts Vantor.vst3 inside it, where
    // otherwise the target itself would become the copy. The sync that follows writes out pending
    // data, so that earlier writes do not slow the timed commands.
    fs::create_directories(target);
    ::sync();
    const std::string url = record_["url"];
    // The service's own CA file is given so that curl can verify its certificate.
    run.curl = timed_command("curl -s --cacert " + shell_word(bench_.service.ca()) + " -o " + shell_word(zip) + " " +
                             shell_word(url));
    run.openssl = timed_command("openssl dgst -sha256 " + shell_word(zip) + " >/dev/null");
    run.bsdtar = timed_command("bsdtar -xf " + shell_word(zip) + " -C " + shell_word(unpacked));
    run.cp = timed_command("cp -r " + shell_word(unpacked / "Vantor.vst3") + " " + shell_word(target));
    // The timed removal covers the archive and the unpacked files, as the work folder's removal
    // does in phases(). The copy lies outside this folder and goes untimed afterwards.
    run.rm = timed_command("rm -r " + shell_word(folder));
    fs::remove_all(target);
  }

  void whole_install(Run& run) {
    clear_placed();
    // The idle figure is read just before the peak is reset, so the difference below belongs to
    // the install. With 40960 KiB idle and a peak of 61440 KiB it is 20480 KiB, or 20 MiB.
    const long idle_kib = status_kib("VmRSS");
    reset_peak_memory();
    const ProcessorTime before = ProcessorTime::now();
    // Keeps the answer beyond the timed step, so that it is checked only after the clock, the
    // processor time and the peak have been read.
    std::optional<tavi::Result<nlohmann::json>> installed;
    run.install = timed([&] { installed.emplace(tavi::install_plugin(bench_.services, "vantor")); });
    const ProcessorTime after = ProcessorTime::now();
    run.install_kib_above_idle = static_cast<double>(status_kib("VmHWM") - idle_kib);
    run.install_processor = {after.user - before.user, after.system - before.system};
    if (!*installed) throw std::runtime_error("install: " + installed->error().message());
  }

  // The install's steps after the library, driven one by one.
  void phases(Run& run) {
    clear_placed();
    const fs::path work = tavi::new_work_folder_path(), zip = work / "vst3.zip", unpacked = work / "vst3";
    // Only the work folder is made here; the folder for the unpacked files is left to
    // extract_archive.
    fs::create_directories(work);
    std::optional<tavi::Result<std::string>> digest;
    // The download itself yields the digest, so this one figure stands against curl and openssl
    // together.
    run.download = timed([&] {
      digest.emplace(tavi::download_to_file(bench_.services.http, record_["url"], zip, [](std::uint64_t) {}));
    });
    // Comparing the digests is not in the measured time. A failed download and a wrong digest both
    // end the benchmark, since later phases would time the wrong bytes.
    if (!*digest || !tavi::digests_match(**digest, record_["sha256"].get<std::string>())) {
      throw std::runtime_error("download: not the archive's bytes");
    }
    run.unpack = timed([&] { require(tavi::extract_archive(zip, unpacked), "unpack"); });
    // The search for the bundle falls between two timed phases, so the phases need not add up to
    // the whole install.
    std::optional<fs::path> bundle = tavi::find_unpacked_bundle(unpacked);
    if (!bundle) throw std::runtime_error("no bundle unpacked");
    run.place = timed([&] { require(tavi::place_bundle(*bundle, bundle_id_, bench_.elevation), "place"); });
    run.remove = timed([&] { tavi::remove_path(work); });
  }

  // The last run's bundle goes before the next run, so that each places into an empty
  // maker's folder as cp -r does.
  void clear_placed() {
    // remove_all accepts a folder that does not exist, which covers the first run.
    fs::remove_all(tavi::maker_folder());
    ::sync();
  }

  Bench bench_;
  nlohmann::json record_;
  std::string bundle_id_;
};

// Takes the median of one figure over all runs. Each figure is ranked by itself, so two medians
// may stem from different runs.
template <typename Figure>
double median_of(const std::vector<Run>& runs, Figure figure) {
  std::vector<double> values;
  for (const Run& run : runs) values.push_back(figure(run));
  return median(values);
}

// A ratio below 1 means the hub was faster: 3 s against 4 s prints 0.75.
void print_phase(const char* phase, double hub, double tools, const char* tool_names) {
  std::printf("  %-26s %7.2f s  %7.2f s  %5.2f   %s\n", phase, hub, tools, hub / tools, tool_names);
}

void print(int megabytes, long long bytes, const std::vector<Run>& runs) {
  auto m = [&](auto figure) { return median_of(runs, figure); };
  const double curl = m([](const Run& r) { return r.curl; });
  const double openssl = m([](const Run& r) { return r.openssl; });
  std::printf("install of a %d MB archive (%lld bytes), medians of %zu runs\n", megabytes, bytes, runs.size());
  std::printf("  %-26s %9s  %9s  %5s   %s\n", "phase", "hub", "tools", "ratio", "tools");
  // The tools' two times are added within each run before the median is taken. For curl 1, 2, 3
  // and openssl 1, 5, 2 the sums are 2, 7, 5 with the median 5, while the separate medians add up
  // to only 4.
  print_phase("download with its SHA-256", m([](const Run& r) { return r.download; }),
              m([](const Run& r) { return r.curl + r.openssl; }), "curl -o, openssl dgst -sha256");
  // The hub's column stays blank in these two rows because it has no separate times for fetching
  // and hashing.
  std::printf("  %-26s %9s  %7.2f s  %5s   %s\n", "", "", curl, "", "curl -o");
  std::printf("  %-26s %9s  %7.2f s  %5s   %s\n", "", "", openssl, "", "openssl dgst -sha256");
  print_phase("unpacking", m([](const Run& r) { return r.unpack; }), m([](const Run& r) { return r.bsdtar; }),
              "bsdtar -xf");
  print_phase("placing", m([](const Run& r) { return r.place; }), m([](const Run& r) { return r.cp; }), "cp -r");
  print_phase("removing the work folder", m([](const Run& r) { return r.remove; }),
              m([](const Run& r) { return r.rm; }), "rm -r (not in the chain)");
  print_phase("whole install", m([](const Run& r) { return r.install; }), m([](const Run& r) { return r.chain(); }),
              "the chain curl, openssl, bsdtar, cp (goal: ratio at most 1)");
  std::printf("  processor time of the install: user %.2f s, system %.2f s\n",
              m([](const Run& r) { return r.install_processor.user; }),
              m([](const Run& r) { return r.install_processor.system; }));
  // Memory is held against a ceiling, so the worst run counts here and not the median.
  double above_idle = 0;
  for (const Run& run : runs) above_idle = std::max(above_idle, run.install_kib_above_idle);
  std::printf("  memory during the install: at most %.1f MiB above idle (goal: at most 32)\n", above_idle / 1024);
}

}  // namespace

// Needs at least one run, because a median of nothing has no middle value.
int install_benchmark(int megabytes, int runs) {
  try {
    InstallBench bench(megabytes);
    std::vector<Run> done;
    for (int i = 0; i < runs; ++i) done.push_back(bench.run());
    print(megabytes, bench.archive_bytes(), done);
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "install benchmark: " << failure.what() << "\n";
    return 1;
  }
}
