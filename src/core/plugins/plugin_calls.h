#pragma once

#include "app/call_table.h"
#include "plugins/plugin_services.h"

namespace tavi {

// The page calls of the library, the plug-ins and the hub's own update: "library",
// "install", "uninstall", "hubUpdate" and "hubInstall". The services must outlive the table.
void add_plugin_calls(CallTable& calls, PluginServices& services);

}  // namespace tavi
