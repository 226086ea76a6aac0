/*
 * Compares the hub's unpacking with bsdtar on the same archive, once with the large entry stored
 * and once deflated. The random bytes are made once and written into a new archive for each
 * method; unpack_runs then alternates the two unpackers and returns their medians. All files live
 * in a temporary folder, and a hub failure ends the benchmark with exit code 1.
 */
#include "unpack_benchmark.h"

#include "archive/archive.h"
#include "plugin_bench.h"
#include "zip_fixture.h"

#include <cstdio>
#include <iostream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using namespace tavi::bench;

// The fixed seed gives the same bytes every time, and random bytes leave deflate next to nothing
// to shrink. Whole words of 8 bytes are filled: a size of 20 would leave the last 4 bytes zero,
// but whole megabytes divide evenly.
std::string random_bytes(std::size_t size) {
  std::mt19937_64 random(1);
  std::string bytes(size, '\0');
  for (std::size_t at = 0; at + 8 <= size; at += 8) {
    const std::uint64_t word = random();
    // Takes the word apart from its low byte up, so the bytes do not depend on the machine's byte
    // order.
    for (int i = 0; i < 8; ++i) bytes[at + i] = static_cast<char>(word >> (8 * i));
  }
  return bytes;
}

// The medians of the hub's unpacking and bsdtar's, in seconds.
std::pair<double, double> unpack_runs(const fs::path& zip, const fs::path& folder, int runs) {
  std::vector<double> hub, bsdtar;
  for (int i = 0; i < runs; ++i) {
    const fs::path hub_target = folder / "hub", tool_target = folder / "bsdtar";
    hub.push_back(timed([&] { require(tavi::extract_archive(zip, hub_target), "unpack"); }));
    fs::remove_all(hub_target);
    // bsdtar -C needs an existing folder, whereas the hub gets a path that is not there yet.
    // Making and removing the folders stays outside both times.
    fs::create_directories(tool_target);
    bsdtar.push_back(timed_command("bsdtar -xf " + shell_word(zip) + " -C " + shell_word(tool_target)));
    fs::remove_all(tool_target);
  }
  return {median(hub), median(bsdtar)};
}

}  // namespace

int unpack_benchmark(int megabytes, int runs) {
  try {
    tavi::testing::TemporaryFolder folder;
    // The size is widened before the shift; 3 megabytes become 3145728 bytes.
    const std::string binary = random_bytes(std::size_t(megabytes) << 20);
    const fs::path zip = folder.path() / "vst3.zip";
    std::printf("unpacking an archive of a %d MB plug-in binary, medians of %d runs\n", megabytes, runs);
    std::printf("  %-26s %9s  %9s  %5s\n", "entry", "hub", "bsdtar -xf", "ratio");
    for (auto [method, name] : {std::pair{ZIP_CM_STORE, "stored"}, std::pair{ZIP_CM_DEFLATE, "deflated"}}) {
      tavi::testing::write_zip(zip, {{"Vantor.vst3/Contents/Resources/moduleinfo.json", "{}"},
                                     {"Vantor.vst3/Contents/x86_64-win/Vantor.vst3", binary, 0, method}});
      const auto [hub, bsdtar] = unpack_runs(zip, folder.path(), runs);
      std::printf("  %-26s %7.3f s  %7.3f s  %5.2f\n", name, hub, bsdtar, hub / bsdtar);
    }
    return 0;
  } catch (const std::exception& failure) {
    std::cerr << "unpack benchmark: " << failure.what() << "\n";
    return 1;
  }
}
