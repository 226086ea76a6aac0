/*
 * Finds a key by binary search and unpacks its Brotli stream afresh on each get; a table not
 * sorted by key could hide entries that are in it.
 */
#include "page/embedded_assets.h"

#include <brotli/decode.h>

#include <algorithm>

namespace tavi {

const PackedFile* EmbeddedAssets::find(std::string_view key) const {
  auto it = std::lower_bound(files_.begin(), files_.end(), key,
                             [](const PackedFile& file, std::string_view k) { return file.key < k; });
  return (it != files_.end() && it->key == key) ? &*it : nullptr;
}

std::optional<std::string> EmbeddedAssets::get(std::string_view key) const {
  const PackedFile* file = find(key);
  if (file == nullptr) return std::nullopt;
  std::string bytes(file->size, '\0');
  // Passed in as the room available and handed back as the bytes written, so a stream longer or
  // shorter than the recorded size gives nothing.
  std::size_t decoded = bytes.size();
  auto result = BrotliDecoderDecompress(file->brotli.size(),
                                        reinterpret_cast<const uint8_t*>(file->brotli.data()),
                                        &decoded, reinterpret_cast<uint8_t*>(bytes.data()));
  if (result != BROTLI_DECODER_RESULT_SUCCESS || decoded != file->size) return std::nullopt;
  return bytes;
}

}  // namespace tavi
