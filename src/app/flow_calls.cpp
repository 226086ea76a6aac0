#include "flow_calls.h"

#include "plugins/plugin_calls.h"
#include "service/account_page_calls.h"
#include "service/api.h"
#include "service/service_settings.h"
#include "shell.h"

namespace {

auto emitter(std::function<tavi::HubApp&()> hub) {
  return [hub](const std::string& event, const nlohmann::json& data) {
    hub().emit_to_page(event, data);
  };
}

}  // namespace

// The runtime and the host are captured by reference and have to outlive the flows.
FlowCalls::FlowCalls(std::function<tavi::HubApp&()> hub, tavi::Runtime& runtime,
                     tavi::WindowHost& host)
    : web_sign_in_(tavi::service_api(), tavi::service_settings().site_address,
                   {.open_in_browser = [](const std::string& url) { tavi::platform::shell_open(url); },
                    .emit_to_page = emitter(hub),
                    .show_main_window = [hub] { hub().show_main_window(); },
                    .run_task = [&runtime](std::function<void()> task) {
                      runtime.spawn(std::move(task));
                    }}),
      plugins_(tavi::system_plugin_services(emitter(hub), runtime,
                                            [&host](int code) { host.exit(code); })) {}

void FlowCalls::add_to(tavi::CallTable& calls) {
  tavi::add_account_calls(calls, tavi::service_api(), web_sign_in_);
  tavi::add_plugin_calls(calls, plugins_);
}
