#include "archive/unpack_budget.h"

#include "base/messages.h"

#include <cmath>
#include <limits>

namespace tavi {
namespace {

constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();

std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) { return b > most - a ? most : a + b; }

std::uint64_t whole_blocks(std::uint64_t bytes) {
  const std::uint64_t blocks = bytes / file_system_block + (bytes % file_system_block != 0);
  return blocks > most / file_system_block ? most : blocks * file_system_block;
}

enum class Rounding { down, up };

// "356 MB", "1.8 GB": binary units with the names Windows gives them.
std::string size_text(std::uint64_t bytes, Rounding rounding) {
  auto rounded = [rounding](double value) {
    return rounding == Rounding::up ? std::ceil(value) : std::floor(value);
  };
  const double megabytes = static_cast<double>(bytes) / (1 << 20);
  if (megabytes < 1024) return std::to_string(static_cast<std::uint64_t>(rounded(megabytes))) + " MB";
  const auto tenths = static_cast<std::uint64_t>(rounded(megabytes / 1024 * 10));
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
  return text + " GB";
}

}  // namespace

Status check_unpacked_size(std::uint64_t total, std::uint64_t free_bytes) {
  if (total > unpack_limit) {
    return HubError(messages::archive_too_large(size_text(total, Rounding::up), size_text(unpack_limit, Rounding::up)));
  }
  const std::uint64_t needed = total + free_space_margin;
  if (needed > free_bytes) {
    return HubError(
        messages::no_space_to_unpack(size_text(needed, Rounding::up), size_text(free_bytes, Rounding::down)));
  }
  return success();
}

Status check_unpacked_paths(std::uint64_t paths) {
  if (paths > unpacked_path_limit) return HubError(messages::archive_too_many_paths(unpacked_path_limit));
  return success();
}

void UnpackTally::add(const std::filesystem::path& relative, std::uint64_t size) {
  std::size_t parent = 0;
  for (const std::filesystem::path& name : relative) {
    parent = nodes_.try_emplace({parent, name.string()}, nodes_.size() + 1).first->second;
  }
  file_bytes_ = saturating_add(file_bytes_, whole_blocks(size));
}

std::uint64_t UnpackTally::bytes() const {
  return saturating_add(paths() * file_system_block, file_bytes_);
}

}  // namespace tavi
