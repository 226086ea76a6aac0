#pragma once

#include <filesystem>
#include <optional>

namespace tavi {

// The .vst3 bundle folder of an unpacked download: the first at the top of the folder,
// else the first one folder down (folders named "__MACOSX…" are passed over).
std::optional<std::filesystem::path> find_unpacked_bundle(const std::filesystem::path& folder);

}  // namespace tavi
