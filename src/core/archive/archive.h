#pragma once

#include "base/result.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace tavi {

// Unpacks every entry of the ZIP archive under target, with its folders. Before anything
// is written it refuses (with the entry's name) any entry whose name is absolute or leads
// outside target, a file named as target itself ("."), any link, and an archive beyond
// the bounds of unpack_budget.h. What was unpacked before a later failure stays.
Status extract_archive(const std::filesystem::path& archive, const std::filesystem::path& target);

// The entry's name as a path below the target folder (empty for the target itself, as
// "./" names it), or nothing when the name is absolute (a leading separator or a drive),
// holds a ".." part or a NUL, or is empty. '\' counts as a separator too, as it does on
// Windows.
std::optional<std::filesystem::path> enclosed_entry_path(std::string_view name);

}  // namespace tavi
