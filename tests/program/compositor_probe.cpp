// Stands in for a compositing manager: owns the screen's _NET_WM_CM_S<n> selection
// (composites nothing), says "owner" once it does, and holds it until its input ends.
#include "x_display.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main() {
  std::optional<XDisplay> display = open_x_display("compositor_probe");
  if (!display) return 1;
  xcb_connection_t* connection = display->connection;
  xcb_window_t window = xcb_generate_id(connection);
  xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, display->screen->root, 0, 0, 1, 1, 0,
                    XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
  std::string name = "_NET_WM_CM_S" + std::to_string(display->screen_number);
  xcb_intern_atom_reply_t* atom = xcb_intern_atom_reply(
      connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(name.size()), name.c_str()),
      nullptr);
  if (!atom) return 1;
  xcb_set_selection_owner(connection, window, atom->atom, XCB_CURRENT_TIME);
  xcb_get_selection_owner_reply_t* owner = xcb_get_selection_owner_reply(
      connection, xcb_get_selection_owner(connection, atom->atom), nullptr);
  if (!owner || owner->owner != window) return 1;
  std::free(owner);
  std::free(atom);
  std::puts("owner");
  std::fflush(stdout);
  while (std::getchar() != EOF) {
  }
  xcb_disconnect(connection);
  return 0;
}
