#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace tavi::platform {

// The bytes of the file at path (links followed) when the opened file is a regular file
// of at most max_bytes; nothing for anything else: missing, unreadable, a folder, a FIFO,
// a device, or longer. It is opened without blocking and checked as opened, so nothing put
// in a file's place holds the caller up or fills its memory.
std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes);

}  // namespace tavi::platform
