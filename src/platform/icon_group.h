#pragma once

#include <optional>
#include <span>
#include <vector>

namespace tavi::platform {

// One square picture of an icon group (an .ico file), stored as PNG.
struct IconImage {
  int size;  // in pixels
  std::span<const unsigned char> png;
};

// The PNG-stored pictures of an icon group, in its order; pictures stored as bitmaps
// are left out, and bytes that are no icon group give none.
std::vector<IconImage> png_images_of_icon_group(std::span<const unsigned char> group);

// The size a window icon is drawn at: the system's large-icon size, 32 when the
// system reports less than 1.
int window_icon_size(int reported_size);

// The picture to draw at a size: the smallest at least that large, else the largest.
std::optional<IconImage> icon_image_for_size(const std::vector<IconImage>& images, int size);

}  // namespace tavi::platform
