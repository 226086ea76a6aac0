#pragma once

#include "base/result.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace tavi {

// Unpacks every entry of the ZIP archive under target, with its folders. Refuses (with
// the entry's name) any entry whose name is absolute or leads outside target, and any
// link. What was unpacked before a failure stays.
Status extract_archive(const std::filesystem::path& archive, const std::filesystem::path& target);

// The most an archive may unpack to, by its entries' declared sizes, and the free space
// that unpacking leaves on the target's disk at the least.
inline constexpr std::uint64_t unpack_limit = std::uint64_t(2) << 30;
inline constexpr std::uint64_t free_space_margin = std::uint64_t(256) << 20;

// Refuses entries whose declared sizes add up to more than unpack_limit, or to more than
// the free bytes less free_space_margin.
Status check_unpacked_size(std::uint64_t declared_total, std::uint64_t free_bytes);

// The entry's name as a path below the target folder, or nothing when the name is
// absolute (a leading separator or a drive), holds a ".." part or a NUL, or is empty.
// '\' counts as a separator too, as it does on Windows.
std::optional<std::filesystem::path> enclosed_entry_path(std::string_view name);

}  // namespace tavi
