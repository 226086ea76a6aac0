#include "regular_file.h"

#include "unique_handle_windows.h"

#include <cstdint>

namespace tavi::platform {

std::optional<std::string> read_regular_file(const std::filesystem::path& path, std::size_t max_bytes) {
  // Without FILE_FLAG_BACKUP_SEMANTICS a folder does not open.
  HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (opened == INVALID_HANDLE_VALUE) return std::nullopt;
  UniqueHandle file(opened);
  // Pipes, consoles and devices are no files on a disk.
  if (GetFileType(file.get()) != FILE_TYPE_DISK) return std::nullopt;
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.get(), &size) || static_cast<std::uintmax_t>(size.QuadPart) > max_bytes) {
    return std::nullopt;
  }

  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size.QuadPart));
  char chunk[16384];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr)) return std::nullopt;
    if (got == 0) return bytes;
    // The file may have grown since its size was read.
    if (got > max_bytes - bytes.size()) return std::nullopt;
    bytes.append(chunk, got);
  }
}

}  // namespace tavi::platform
