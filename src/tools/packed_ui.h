#pragma once

#include "page/embedded_assets.h"

#include <span>

namespace tavi {

// Every file of ui/, packed at build time.
std::span<const PackedFile> packed_ui_files();

}  // namespace tavi
