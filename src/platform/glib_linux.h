#pragma once

#include "os_error.h"

#include <glib.h>

#include <memory>

namespace tavi::platform {

struct GErrorFree {
  void operator()(GError* error) const { g_error_free(error); }
};
using GErrorPtr = std::unique_ptr<GError, GErrorFree>;

// A GLib failure as an OsError: GLib's message and code, " (os error N)".
OsError glib_error(const GError& error);

}  // namespace tavi::platform
