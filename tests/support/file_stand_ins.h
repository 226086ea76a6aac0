#pragma once

// What can stand where a reader expects a small file, and whether the reader takes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

namespace tavi::stand_ins {

namespace fs = std::filesystem;

// A descriptor that a stand-in keeps open while the reader looks at it; most keep none.
class [[nodiscard]] Held {
public:
  Held() = default;
  explicit Held(int fd) : fd_(fd) {}
  Held(Held&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Held& operator=(Held&&) = delete;
  ~Held() {
    if (fd_ >= 0) ::close(fd_);
  }

private:
  int fd_ = -1;
};

struct StandIn {
  const char* name;
  // Makes it at path; text is a file the reader takes, max_bytes the reader's bound.
  Held (*make)(const fs::path& path, const std::string& text, std::size_t max_bytes);
  bool read;
};

inline void padded(const fs::path& path, const std::string& text, std::size_t size) {
  std::ofstream(path, std::ios::binary) << text << std::string(size - text.size(), ' ');
}

// A FIFO holding the text of a writer that has gone: a reader that opened it would read the
// text, then its end. The reader's end held here keeps the text in it.
inline Held fifo_with_text(const fs::path& path, const std::string& text, std::size_t) {
  ::mkfifo(path.c_str(), 0644);
  Held kept(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  EXPECT_EQ(::write(writer, text.data(), text.size()), static_cast<ssize_t>(text.size()));
  ::close(writer);
  return kept;
}

inline auto cases() {
  return ::testing::Values(
      StandIn{"Fifo",
              [](const fs::path& path, const std::string&, std::size_t) {
                ::mkfifo(path.c_str(), 0644);
                return Held();
              },
              false},
      StandIn{"FifoWithTheTextOfAWriter", fifo_with_text, false},
      StandIn{"LinkToDevZero",
              [](const fs::path& path, const std::string&, std::size_t) {
                fs::create_symlink("/dev/zero", path);
                return Held();
              },
              false},
      StandIn{"SparseBeyondTheBound",
              [](const fs::path& path, const std::string& text, std::size_t) {
                std::ofstream(path, std::ios::binary) << text;
                fs::resize_file(path, std::uintmax_t{16} << 30);
                return Held();
              },
              false},
      StandIn{"OneByteOverTheBound",
              [](const fs::path& path, const std::string& text, std::size_t max_bytes) {
                padded(path, text, max_bytes + 1);
                return Held();
              },
              false},
      StandIn{"AtTheBound",
              [](const fs::path& path, const std::string& text, std::size_t max_bytes) {
                padded(path, text, max_bytes);
                return Held();
              },
              true});
}

inline std::string name(const ::testing::TestParamInfo<StandIn>& info) { return info.param.name; }

}  // namespace tavi::stand_ins
