#pragma once

#include "base/result.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

namespace tavi {

// The most an archive may unpack to, and the free space that unpacking leaves on the
// target's disk at the least.
inline constexpr std::uint64_t unpack_limit = std::uint64_t(2) << 30;
inline constexpr std::uint64_t free_space_margin = std::uint64_t(256) << 20;

// The most files and folders an archive may unpack to: 2^16, one more than the 65,535
// entries a ZIP archive holds without its 64-bit extension, and ten times those of a
// large bundle.
inline constexpr std::uint64_t unpacked_path_limit = 65536;

// What a file or folder takes on disk at the least: one block of the file system.
inline constexpr std::uint64_t file_system_block = 4096;

// Refuses a total of more than unpack_limit, or of more than the free bytes less
// free_space_margin.
Status check_unpacked_size(std::uint64_t total, std::uint64_t free_bytes);

// Refuses more than unpacked_path_limit files and folders.
Status check_unpacked_paths(std::uint64_t paths);

// What unpacking puts on disk, added up from the entries before anything is written.
// Every file and folder costs a block, those the entries name and the folders above them
// alike, each counted once; a file's bytes take whole blocks besides.
class UnpackTally {
public:
  // An entry by its path below the target (empty for the target itself) and its size.
  void add(const std::filesystem::path& relative, std::uint64_t size);

  std::uint64_t paths() const { return nodes_.size(); }
  std::uint64_t bytes() const;

private:
  // (parent's number, name) to the path's number; 0 is the target.
  std::map<std::pair<std::size_t, std::string>, std::size_t> nodes_;
  std::uint64_t file_bytes_ = 0;
};

}  // namespace tavi
