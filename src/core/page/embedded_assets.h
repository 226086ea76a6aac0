#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavi {

// One packed file: its key ("/img/tavi.png"), its Brotli stream and its unpacked size.
struct PackedFile {
  std::string_view key;
  std::string_view brotli;
  std::size_t size;
};

// The read-only table of packed files, sorted by key.
class EmbeddedAssets {
public:
  explicit EmbeddedAssets(std::span<const PackedFile> files) : files_(files) {}

  // The unpacked bytes under exactly this key; nothing when absent or damaged.
  std::optional<std::string> get(std::string_view key) const;
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  std::span<const PackedFile> files() const { return files_; }

private:
  const PackedFile* find(std::string_view key) const;

  std::span<const PackedFile> files_;
};

}  // namespace tavi
