#pragma once

#include <span>

namespace tavi {

// icons/icon.ico, packed at build time: the program's icon group.
std::span<const unsigned char> packed_icon_group();

}  // namespace tavi
