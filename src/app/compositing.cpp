#include "compositing.h"

#include <QGuiApplication>
#include <QtGui/qguiapplication_platform.h>
#include <QByteArray>

#include <xcb/xcb.h>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

xcb_connection_t* x11_connection() {
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  return x11 ? x11->connection() : nullptr;
}

// The screen of the display the program was started on.
int x11_screen() {
  char* host = nullptr;
  int display = 0;
  int screen = 0;
  int parsed = xcb_parse_display(nullptr, &host, &display, &screen);
  std::free(host);
  return parsed ? screen : 0;
}

}  // namespace

bool window_opacity_shows() {
  xcb_connection_t* connection = x11_connection();
  if (!connection) return true;
  QByteArray name = "_NET_WM_CM_S" + QByteArray::number(x11_screen());
  std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
      xcb_intern_atom_reply(connection,
                            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(name.size()),
                                            name.constData()),
                            nullptr),
      &std::free);
  if (!atom) return false;
  std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
      xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                    nullptr),
      &std::free);
  return owner && owner->owner != XCB_NONE;
}
