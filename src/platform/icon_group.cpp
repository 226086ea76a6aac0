#include "icon_group.h"

#include <algorithm>
#include <cstdint>

namespace tavi::platform {
namespace {

constexpr std::size_t header_size = 6;
constexpr std::size_t entry_size = 16;
constexpr unsigned char png_signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

std::uint32_t little_endian(std::span<const unsigned char> bytes, std::size_t at, int count) {
  std::uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) value = value << 8 | bytes[at + i];
  return value;
}

bool is_png(std::span<const unsigned char> bytes) {
  return bytes.size() >= sizeof png_signature &&
         std::equal(std::begin(png_signature), std::end(png_signature), bytes.begin());
}

}  // namespace

std::vector<IconImage> png_images_of_icon_group(std::span<const unsigned char> group) {
  std::vector<IconImage> images;
  if (group.size() < header_size || little_endian(group, 0, 2) != 0 ||
      little_endian(group, 2, 2) != 1) {
    return images;
  }
  const std::size_t count = little_endian(group, 4, 2);
  if (group.size() < header_size + count * entry_size) return images;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t entry = header_size + i * entry_size;
    // A width or height byte of 0 stands for 256.
    const int width = group[entry] == 0 ? 256 : group[entry];
    const int height = group[entry + 1] == 0 ? 256 : group[entry + 1];
    const std::size_t length = little_endian(group, entry + 8, 4);
    const std::size_t offset = little_endian(group, entry + 12, 4);
    if (width != height || offset > group.size() || length > group.size() - offset) continue;
    std::span<const unsigned char> picture = group.subspan(offset, length);
    if (is_png(picture)) images.push_back({width, picture});
  }
  return images;
}

int window_icon_size(int reported_size) { return reported_size < 1 ? 32 : reported_size; }

std::optional<IconImage> icon_image_for_size(const std::vector<IconImage>& images, int size) {
  std::optional<IconImage> best;
  for (const IconImage& image : images) {
    const bool fits = image.size >= size;
    const bool best_fits = best && best->size >= size;
    if (!best || (fits && (!best_fits || image.size < best->size)) ||
        (!fits && !best_fits && image.size > best->size)) {
      best = image;
    }
  }
  return best;
}

}  // namespace tavi::platform
