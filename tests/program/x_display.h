#pragma once

// The X display a probe works on: the connection and the screen the display names.
#include <xcb/xcb.h>

#include <cstdio>
#include <optional>

struct XDisplay {
  xcb_connection_t* connection = nullptr;
  int screen_number = 0;
  xcb_screen_t* screen = nullptr;
};

// Nothing without a display, said on stderr in the probe's name.
inline std::optional<XDisplay> open_x_display(const char* probe) {
  XDisplay display;
  display.connection = xcb_connect(nullptr, &display.screen_number);
  if (xcb_connection_has_error(display.connection)) {
    std::fprintf(stderr, "%s: no X display\n", probe);
    return std::nullopt;
  }
  xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(display.connection));
  for (int i = 0; i < display.screen_number; ++i) xcb_screen_next(&screens);
  display.screen = screens.data;
  return display;
}
