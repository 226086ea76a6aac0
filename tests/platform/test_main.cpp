#include "posix_test_support.h"

#include <glib.h>
#include <gtest/gtest.h>

#include <cstdlib>

// The whole run gets a home and XDG folders of its own. GLib reads XDG_DATA_HOME and
// XDG_CONFIG_HOME once per process (the Trash, the desktop entries and mimeapps.list
// live there), so they are read here, before any test.
int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  tavi::platform::testing::TempFolder home;
  setenv("HOME", home.path().c_str(), 1);
  setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
  setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
  g_get_user_data_dir();
  g_get_user_config_dir();
  return RUN_ALL_TESTS();
}
