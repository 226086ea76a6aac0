#include "secret_store.h"

#include "utf8.h"

#include <algorithm>

namespace tavi::platform {

bool is_storable_secret(std::string_view bytes) {
  if (!is_valid_utf8(bytes)) return false;
  // Each scalar value is one UTF-16 unit, or two when its UTF-8 form takes four bytes.
  const auto units = std::count_if(bytes.begin(), bytes.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  }) + std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
  return static_cast<std::size_t>(units) * 2 <= max_secret_bytes;
}

}  // namespace tavi::platform
