/*
 * Gathers the process-wide services and the running hub's own callbacks into the one structure
 * that the plug-in calls work with.
 */
#include "plugins/plugin_services.h"

#include "service/service_settings.h"
#include "shell.h"

namespace tavi {

PluginServices system_plugin_services(
    std::function<void(const std::string& event, const nlohmann::json& payload)> emit_to_page, Runtime& runtime,
    std::function<void(int exit_code)> exit_app) {
  const ServiceSettings& settings = service_settings();
  // The values fill the members by position, so their order must follow the declaration. The two
  // site texts have the same type, and swapping them would still compile.
  return PluginServices{service_api(),
                        http_client(),
                        settings.site_address,
                        settings.site_host,
                        std::move(emit_to_page),
                        platform::system_elevated_runner(),
                        platform::move_to_trash,
                        platform::start_installer_elevated,
                        runtime,
                        std::move(exit_app)};
}

}  // namespace tavi
