#pragma once

#include "page/embedded_assets.h"

#include <QImage>
#include <QString>

// What the program is started with: its identity, its packed files, its icon.
struct AppContext {
  QString product_name;
  QString version;
  QString identifier;
  tavi::EmbeddedAssets assets;
  QImage default_window_icon;  // null when the icon could not be read
};

// The window icon is drawn from the program's icon group at the system's large-icon size.
AppContext generate_app_context(tavi::EmbeddedAssets assets, int large_icon_size);

// Builds the context on a thread of its own with an 8 MiB stack.
AppContext build_context_on_large_stack(tavi::EmbeddedAssets assets, int large_icon_size);

// The style's large-icon size; needs the application object.
int system_large_icon_size();

// Ends start-up: "Tavilab Hub" and the error on standard error, exit code 101.
[[noreturn]] void fatal_start_up_error(const QString& error);
