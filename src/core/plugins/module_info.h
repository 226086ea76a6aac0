#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tavi {

// The only vendor whose bundles the hub counts as the maker's.
inline constexpr std::string_view maker_vendor = "QUILLON FOX";

// The longest module description read. Real ones hold a few kilobytes; a longer file,
// like anything but a regular file, counts as one that cannot be read.
inline constexpr std::size_t max_module_info_bytes = 1 << 20;

// What a bundle's Contents/Resources/moduleinfo.json says about it.
struct ModuleInfo {
  std::string name;
  std::string version;
};

// The text without each comma (outside strings) that comes, after white space only,
// before a '}' or ']'. The text must be valid UTF-8.
std::string drop_trailing_commas(std::string_view text);

// The module description of one of the maker's bundles; nothing for any other text:
// not UTF-8, not JSON after the trailing commas are dropped, another vendor, no name.
std::optional<ModuleInfo> read_module_info(std::string_view text);

}  // namespace tavi
