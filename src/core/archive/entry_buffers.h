#pragma once

#include <cstddef>
#include <vector>

namespace tavi {

// The two pieces an entry is read through, raw and unpacked: large, so that the reads and
// writes of a big entry are few, and kept from one entry to the next.
struct EntryBuffers {
  static constexpr std::size_t piece_size = std::size_t(1) << 20;
  std::vector<char> raw = std::vector<char>(piece_size);
  std::vector<char> unpacked = std::vector<char>(piece_size);
};

}  // namespace tavi
