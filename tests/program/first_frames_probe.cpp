// Watches what the screen shows as a window of a given size is mapped: from its map on,
// samples the window's area of the screen every 5 ms for 0.5 s and counts the samples
// that are white everywhere, the engine's ground before a page's first frame.
// Says "watching" once it watches, then one line: samples=<n> white=<n>
//   first_frames_probe <width> <height>
#include "x_display.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto sample_spacing = std::chrono::milliseconds(5);
constexpr auto watched_time = std::chrono::milliseconds(500);

template <class Reply>
using Owned = std::unique_ptr<Reply, decltype(&std::free)>;

struct Area {
  std::int16_t x = 0;
  std::int16_t y = 0;
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

// The first window of that size mapped from now on, waited for up to a minute.
std::optional<Area> wait_for_map(xcb_connection_t* connection, std::uint16_t width,
                                 std::uint16_t height) {
  const auto deadline = Clock::now() + std::chrono::minutes(1);
  while (Clock::now() < deadline) {
    Owned<xcb_generic_event_t> event(xcb_poll_for_event(connection), &std::free);
    if (!event) {
      if (xcb_connection_has_error(connection)) return std::nullopt;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    if ((event->response_type & 0x7f) != XCB_MAP_NOTIFY) continue;
    auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event.get());
    Owned<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(connection, xcb_get_geometry(connection, map->window), nullptr),
        &std::free);
    if (geometry && geometry->width == width && geometry->height == height) {
      return Area{geometry->x, geometry->y, width, height};
    }
  }
  return std::nullopt;
}

bool all_white(const std::uint32_t* pixels, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    if ((pixels[i] & 0xffffff) != 0xffffff) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: first_frames_probe <width> <height>\n");
    return 2;
  }
  const auto width = static_cast<std::uint16_t>(std::atoi(argv[1]));
  const auto height = static_cast<std::uint16_t>(std::atoi(argv[2]));

  std::optional<XDisplay> display = open_x_display("first_frames_probe");
  if (!display) return 1;
  xcb_connection_t* connection = display->connection;
  const xcb_window_t root = display->screen->root;
  const std::uint32_t events = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
  Owned<xcb_generic_error_t> refused(
      xcb_request_check(connection,
                        xcb_change_window_attributes_checked(connection, root, XCB_CW_EVENT_MASK, &events)),
      &std::free);
  if (refused) return 1;
  std::puts("watching");
  std::fflush(stdout);

  std::optional<Area> area = wait_for_map(connection, width, height);
  if (!area) {
    std::fprintf(stderr, "first_frames_probe: no %ux%u window was mapped\n", width, height);
    return 1;
  }
  int samples = 0;
  int white = 0;
  const auto mapped = Clock::now();
  for (auto next = mapped; next - mapped < watched_time; next += sample_spacing) {
    std::this_thread::sleep_until(next);
    Owned<xcb_get_image_reply_t> image(
        xcb_get_image_reply(connection,
                            xcb_get_image(connection, XCB_IMAGE_FORMAT_Z_PIXMAP, root, area->x, area->y,
                                          area->width, area->height, ~0u),
                            nullptr),
        &std::free);
    const std::size_t count = std::size_t{area->width} * area->height;
    if (!image || image->depth != 24 ||
        static_cast<std::size_t>(xcb_get_image_data_length(image.get())) < count * 4) {
      std::fprintf(stderr, "first_frames_probe: the screen cannot be read as 32-bit pixels\n");
      return 1;
    }
    ++samples;
    if (all_white(reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get())), count)) {
      ++white;
    }
  }
  std::printf("samples=%d white=%d\n", samples, white);
  xcb_disconnect(connection);
  return 0;
}
