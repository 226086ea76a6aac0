#pragma once

#include "base/result.h"
#include "elevation.h"
#include "os_error.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

namespace tavi {

// Moves one file or folder to the Recycle Bin without asking; success means it is gone.
using TrashMover = std::function<platform::OsStatus(const std::filesystem::path&)>;

// Puts an unpacked bundle (in the temporary folder) into the maker's folder and takes
// every other copy of the same product out of the VST3 folder.
Status place_bundle(const std::filesystem::path& source, const std::string& bundle_id,
                    platform::ElevatedRunner& elevation);

// Moves every installed copy of the product to the Recycle Bin, removing for good what
// cannot be moved; gives how many copies there were.
Result<std::uint64_t> uninstall_bundles(const std::string& bundle_id, platform::ElevatedRunner& elevation,
                                        const TrashMover& move_to_trash);

}  // namespace tavi
