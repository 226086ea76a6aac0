#include "hub_services.h"

#include "desktop_integration.h"
#include "folders.h"
#include "plugins/vst3_scan.h"
#include "service/api.h"
#include "shell.h"
#include "utf8.h"

#include <memory>

namespace {

// The running program's path as text; empty when the system cannot say.
std::string current_exe_path() {
  auto path = tavi::platform::current_exe_path();
  if (const auto* found = std::get_if<std::filesystem::path>(&path)) return tavi::path_text(*found);
  return {};
}

// Without a roaming data folder the base is the current directory.
std::filesystem::path settings_base() {
  auto base = tavi::platform::roaming_app_data();
  if (const auto* found = std::get_if<std::filesystem::path>(&base)) return *found;
  return ".";
}

}  // namespace

tavi::HubServices system_hub_services(std::function<void(std::string link)> handle_deep_link) {
  namespace platform = tavi::platform;
  tavi::HubServices services;
  services.hold_instance_marker = [] {
    // The static pointer outlives the call, so the marker stays held after the lambda returns.
    static std::unique_ptr<platform::MarkerMutex> marker;
    marker = std::make_unique<platform::MarkerMutex>();
  };
  services.register_program = [] { platform::register_program(current_exe_path()); };
  services.shell_open = [](const std::string& target) { platform::shell_open(target); };
  services.open_at_login = {
      .enabled = [] { return platform::open_at_login_enabled(); },
      .set = [](bool on) { return platform::set_open_at_login(on, current_exe_path()); }};
  services.settings_base = settings_base();
  services.vst3_root = tavi::vst3_root;
  services.maker_folder = tavi::maker_folder;
  services.api_base_url = [] { return tavi::api_base_url(); };
  services.handle_deep_link = std::move(handle_deep_link);
  return services;
}
