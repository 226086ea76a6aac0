#pragma once

// What can stand where a reader expects a small file, and whether the reader takes it.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>

namespace tavi::stand_ins {

namespace fs = std::filesystem;

struct StandIn {
  const char* name;
  // Makes it at path; text is a file the reader takes, max_bytes the reader's bound.
  void (*make)(const fs::path& path, const std::string& text, std::size_t max_bytes);
  bool read;
};

inline void padded(const fs::path& path, const std::string& text, std::size_t size) {
  std::ofstream(path, std::ios::binary) << text << std::string(size - text.size(), ' ');
}

inline auto cases() {
  return ::testing::Values(
      StandIn{"Fifo", [](const fs::path& path, const std::string&, std::size_t) { ::mkfifo(path.c_str(), 0644); },
              false},
      StandIn{"LinkToDevZero",
              [](const fs::path& path, const std::string&, std::size_t) { fs::create_symlink("/dev/zero", path); },
              false},
      StandIn{"SparseBeyondTheBound",
              [](const fs::path& path, const std::string& text, std::size_t) {
                std::ofstream(path, std::ios::binary) << text;
                fs::resize_file(path, std::uintmax_t{16} << 30);
              },
              false},
      StandIn{"OneByteOverTheBound",
              [](const fs::path& path, const std::string& text, std::size_t max_bytes) {
                padded(path, text, max_bytes + 1);
              },
              false},
      StandIn{"AtTheBound",
              [](const fs::path& path, const std::string& text, std::size_t max_bytes) {
                padded(path, text, max_bytes);
              },
              true});
}

inline std::string name(const ::testing::TestParamInfo<StandIn>& info) { return info.param.name; }

}  // namespace tavi::stand_ins
