/*
 * Registers the plug-in and hub-update calls the page can make, each forwarding to the function
 * that does the work.
 */
#include "plugins/plugin_calls.h"

#include "plugins/hub_update.h"
#include "plugins/library.h"
#include "plugins/plugin_install.h"

namespace tavi {

// The stored handlers keep a reference to services, so it must outlive their use in the table.
void add_plugin_calls(CallTable& calls, PluginServices& services) {
  calls.add("library", [&services](const CallArgs&) { return assemble_library(services); });
  calls.add("install", [&services](const CallArgs& args) { return install_plugin(services, arg_string(args, 0)); });
  calls.add("uninstall",
            [&services](const CallArgs& args) { return uninstall_plugin(services, arg_string(args, 0)); });
  calls.add("hubUpdate", [&services](const CallArgs&) { return check_hub_update(services); });
  calls.add("hubInstall", [&services](const CallArgs&) { return install_hub_update(services); });
}

}  // namespace tavi
