/*
 * Builds icon groups byte by byte and checks which pictures the parser takes from them, then which
 * picture is chosen for a window icon of a given size. The builder can also write wrong offsets
 * and shapes, which the parser must leave out without reading past the data.
 */
#include "icon_group.h"

#include "packed_icon.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace tavi::platform {
namespace {

// Only the signature is real; the rest is filler, so these tests never depend on a picture that
// can be decoded.
const std::string png = "\x89PNG\r\n\x1a\n and the rest";
// The explicit length keeps the three zero bytes, the first of which would otherwise end the
// string.
const std::string bitmap = std::string("\x28\0\0\0", 4) + "a bitmap's header";

struct Picture {
  int width, height;
  std::string bytes;
  std::uint32_t offset_change = 0;  // added to the picture's true offset
};

// Writes the lowest bytes first: 0x0102 with a count of 2 becomes 02 01. Higher bytes beyond the
// count are dropped.
void put(std::string& out, std::uint32_t value, int count) {
  for (int i = 0; i < count; ++i) out += static_cast<char>(value >> (8 * i) & 0xff);
}

// An icon group of the pictures, stored one after the other behind the directory.
std::string icon_group(const std::vector<Picture>& pictures) {
  std::string group;
  // The directory starts with a zero, the type (1 for icons) and the number of pictures, two bytes
  // each.
  put(group, 0, 2);
  put(group, 1, 2);
  put(group, static_cast<std::uint32_t>(pictures.size()), 2);
  // Six bytes of header and 16 for each entry come before the pictures, so with two pictures the
  // first one starts at 38.
  std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(pictures.size());
  for (const Picture& p : pictures) {
    // One byte cannot hold 256, so the format stores that size as 0, which is what the remainder
    // gives.
    put(group, p.width % 256, 1);
    put(group, p.height % 256, 1);
    put(group, 0, 2);
    put(group, 1, 2);
    put(group, 32, 2);
    put(group, static_cast<std::uint32_t>(p.bytes.size()), 4);
    put(group, offset + p.offset_change, 4);
    // The running offset leaves out offset_change, so a wrong offset in one entry does not move
    // the pictures after it.
    offset += static_cast<std::uint32_t>(p.bytes.size());
  }
  for (const Picture& p : pictures) group += p.bytes;
  return group;
}

std::span<const unsigned char> bytes_of(const std::string& text) {
  return {reinterpret_cast<const unsigned char*>(text.data()), text.size()};
}

std::vector<int> sizes_of(const std::vector<IconImage>& images) {
  std::vector<int> sizes;
  for (const IconImage& image : images) sizes.push_back(image.size);
  return sizes;
}

TEST(IconGroup, GivesThePngPicturesAtTheirSizes) {
  // The 48-pixel picture is a bitmap and is left out. The added "!" makes the two PNG pictures
  // differ, so a mix-up of their bytes would show.
  const std::string group = icon_group({{16, 16, png}, {256, 256, png + "!"}, {48, 48, bitmap}});
  const std::vector<IconImage> images = png_images_of_icon_group(bytes_of(group));
  EXPECT_EQ(sizes_of(images), (std::vector<int>{16, 256}));
  ASSERT_EQ(images.size(), 2u);
  EXPECT_EQ(std::string(images[1].png.begin(), images[1].png.end()), png + "!");
}

TEST(IconGroup, LeavesOutWhatIsNoPictureOfIt) {
  struct Case {
    std::string name, group;
  };
  const std::string whole = icon_group({{32, 32, png}});
  std::string cursor = whole;
  // Byte 2 is the low byte of the type, and 2 stands for cursors.
  cursor[2] = 2;
  // One entry needs 6 + 16 = 22 bytes, so 20 bytes cut the directory itself. The changed offset
  // comes to 22 + 0x7ffffff0 = 0x80000006, which no longer fits a signed 32-bit number.
  for (const Case& c : std::initializer_list<Case>{
           {"empty", ""},
           {"a cursor group", cursor},
           {"a directory longer than the file", whole.substr(0, 20)},
           {"a picture past the end", whole.substr(0, whole.size() - 1)},
           {"an offset past the end", icon_group({{32, 32, png, 0x7ffffff0u}})},
           {"a picture that is not square", icon_group({{32, 16, png}})},
       }) {
    EXPECT_TRUE(png_images_of_icon_group(bytes_of(c.group)).empty()) << c.name;
  }
}

TEST(IconGroup, TheProgramsOwnGroupHoldsSixPngPictures) {
  EXPECT_EQ(sizes_of(png_images_of_icon_group(packed_icon_group())),
            (std::vector<int>{16, 24, 32, 48, 64, 256}));
}

TEST(WindowIcon, IsTheLargeIconSizeOr32) {
  // Zero and negative values give 32, while any positive value shown here, even 1, is kept.
  for (auto [reported, size] : {std::pair{0, 32}, {-1, 32}, {1, 1}, {32, 32}, {48, 48}})
    EXPECT_EQ(window_icon_size(reported), size) << reported;
}

TEST(WindowIcon, IsDrawnFromTheSmallestPictureLargeEnough) {
  const std::string group =
      icon_group({{16, 16, png}, {32, 32, png}, {48, 48, png}, {256, 256, png}});
  const std::vector<IconImage> images = png_images_of_icon_group(bytes_of(group));
  // A size between two pictures takes the larger one, so 20 gives 32 and 100 gives 256. Above the
  // largest picture, as with 512, the largest is used.
  for (auto [size, picture] : {std::pair{1, 16}, {16, 16}, {20, 32}, {32, 32}, {40, 48},
                               {100, 256}, {256, 256}, {512, 256}}) {
    EXPECT_EQ(icon_image_for_size(images, size).value().size, picture) << size;
  }
  EXPECT_FALSE(icon_image_for_size({}, 32).has_value());
}

}  // namespace
}  // namespace tavi::platform
